/*
 * Runs the window that assigns many patients to one team or position. The choice in cboSelectBy
 * picks a row of kSources, which decides the lister behind cboSource, the builder call and the
 * codes that are filed. Patients are then either listed, moved to the destination list and filed
 * by Save, or filed straight from the source by Select All. Both filings block the window through
 * WhileWaiting and read the answer with ReadBulkOutcome. SetTarget has to come before TeamStart or
 * PositionStart, because Start builds the choices and the title from the target and mode.
 */
#include "client/patient/mlt_assign.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QScopeGuard>

#include "client/datadict/gets.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/iens.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/patient_blocks.h"
#include "client/mainwin/dates/date_range.h"
#include "client/mainwin/dates/wait.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/patient/bulk_capacity.h"
#include "client/patient/bulk_outcome.h"
#include "client/session/fm_dates.h"
#include "client/session/sc_error.h"
#include "client/session/shell.h"
#include "client/ui/child_window.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "common/dd_numbers.h"
#include "ui_mlt_assign.h"

namespace zepa::patient {

using session::Subscripts;

namespace {

namespace team = dd_numbers::team;
namespace position = dd_numbers::team_position;

const QString kNoPatients =
    QStringLiteral("There are no patients who\rcan be assigned to this team");
const QString kFiled = QStringLiteral("Patient assignments filed...");
const QString kNotQueued = QStringLiteral("Filer NOT queued on server!");
const QString kNoneFiled = QStringLiteral("No patient assignments were filed.");

// A call the server refused outright: line 0 "0" and no counts.
bool Refused(const QStringList& lines, const TBulkOutcome& outcome) {
  return lines.value(0).isEmpty() || (lines.value(0) == QLatin1String("0") && !outcome.Counted);
}

// "Filer NOT queued on server!" with the server's reason on a line of its own.
void ShowNotQueued(const TBulkOutcome& outcome) {
  QString text = kNotQueued;
  if (!outcome.Details.isEmpty())
    text += QLatin1Char('\r') + outcome.Details.join(QLatin1Char('\r'));
  ui::MessageDlg(ui::MsgKind::Warning, text, ui::Button::Ok);
}

// What each "Select Patients by" choice reads and files.
struct SourceRule {
  const char* item;
  const char* label;
  const char* builder;
  const char* entrySubscript;  // the builder's subscript naming the source entry
  bool more;                   // the builder also takes "MORE" "0"
  bool dateRange;
  const char* jobKind;
  const char* teamCode;  // the "SOURCE" code of the filings ("" when "Select All" cannot file)
  const char* positionCode;
  const char* phrase;  // of the "Select All" question
  const char* teamWait;
  const char* positionWait;
};

// The rows must stand in the order of the Source enumerators, because a combo box index is cast to
// a Source and used as an index here. Position Enrollment is last so that Start can leave it out
// for a team by offering the first five rows. A new kind of source needs its row, its enumerator,
// a case in SelectByClicked and the counts in Start changed together.
const SourceRule kSources[] = {
    {"Clinic Enrollment", "Select Clinic:", "SC BLD PAT CLN LIST", "CLINIC", false, false, "SCCLPT",
     "CLN^", "PCLN^", " enrolled in this clinic ",
     "Processing clinics, this could take a while.  Please wait.",
     "Processing clinics, this could take a while.  Please wait."},
    {"Stop Code", "Select Stop Code:", "SC BLD PAT SCDE LIST", "STOPCODE", true, true, "SCSCDE",
     "STOPC^", "PSTOPC^", " associated with this Stop Code, for the selected date range ",
     "Processing Stop Codes, this could take a while.  Please wait.",
     "Processing stop codes, this could take a while.  Please wait."},
    {"Appointments", "Select by Clinic Appointment:", "SC BLD PAT APT LIST", "CLINIC", true, true,
     "SCAPP", "APPT^", "PAPPT^", " with an appointment in the selected date range ",
     "Processing appointments, this could take a while.  Please wait.",
     "Processing appointments, this could take a while.  Please wait."},
    {"Team Enrollment", "Select Team:", "SC BLD PAT TM LIST", "FROMTEAM", false, false, "SCTEAM",
     "TEAM^", "PTEAM^", " currently enrolled in this team ",
     "Processing team, this could take a while.  Please wait.",
     "Processing team, this could take a while.  Please wait."},
    {"PC Assignment with no team", "PC Patients with no PC Team", "SC BLD NOPC TM LIST", "", false,
     false, "SCPCNO", "", "", " PC assignment but no PC Team ", "", ""},
    {"Position Enrollment", "Select Position:", "SC BLD PAT POS LIST", "FROMPOS", false, false,
     "SCPOS", "", "PPOS^", " currently assigned to this position ", "",
     "Processing position, this could take a while.  Please wait."},
};

// The day comes from this computer's clock, not from the server. It is formatted first because
// TextDateToFM converts from text.
QString Today() {
  return session::TextDateToFM(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
}

QString ServerDate(const QDate& date) {
  return session::TextDateToFM(date.toString(QStringLiteral("MM/dd/yyyy")));
}

// The lister becomes a child of `owner`, which deletes it, so the form can keep plain pointers.
// `screen` is M code whose IF decides for each entry whether it is offered; an empty one lets
// every entry through.
TFMLister* NewLister(QObject* owner, const char* name, const QString& file, const QString& number,
                     const QString& screen) {
  auto* lister = new TFMLister(owner);
  lister->setObjectName(QLatin1String(name));
  lister->setRPCBroker(&session::Broker());
  lister->FileNumber = file;
  lister->FieldNumbers = {dd_numbers::kNameField};
  lister->DisplayFields = {dd_numbers::kNameField};
  lister->Number = number;
  lister->Screen = screen;
  return lister;
}

// True when `widget` is `container` or inside it, its drop-down list (a window of its own)
// included.
bool Inside(const QWidget* widget, const QWidget* container) {
  // The walk over parentWidget() goes on past window borders, which QWidget::isAncestorOf does not
  // do; that is what lets the drop-down list count as part of its combo box. A null widget is
  // inside nothing.
  for (; widget; widget = widget->parentWidget())
    if (widget == container) return true;
  return false;
}

}  // namespace

TfrmMltAssign::TfrmMltAssign(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmMltAssign>()) {
  ui->setupUi(this);
  setFixedSize(size());  // the client area is kept whatever the frame does

  // The screen keeps the entries whose third piece of the zero node is "C".
  ltrClinics = NewLister(this, "LtrClinics", dd_numbers::hospital_location::kFile,
                         QStringLiteral("20"), QStringLiteral("IF $P($G(^(0)),U,3)=\"C\""));
  // An entry passes when its third piece is empty or zero, since the plus sign turns an empty
  // string into 0, or when it is a date later than DT, the current day.
  ltrStopCodes =
      NewLister(this, "ltrStopCodes", dd_numbers::clinic_stop::kFile, QStringLiteral("20"),
                QStringLiteral("IF +$P($G(^(0)),U,3)=0!(+$P($G(^(0)),U,3)>DT)"));
  ltrTeams = NewLister(this, "ltrTeams", team::kFile, QStringLiteral("*"),
                       QStringLiteral("IF $$ACTHISTB^SCAPMCU1(404.58,Y)"));
  // No screen is set yet: SelectByClicked writes one for the chosen team each time Position
  // Enrollment is picked.
  ltrPositions = NewLister(this, "ltrPositions", position::kFile, QStringLiteral("*"), QString());
  ltrPositions->FMIndex = QStringLiteral("C");
  FMLookUp2 = new TFMLookUp(this);
  FMLookUp2->setObjectName(QStringLiteral("FMLookUp2"));
  FMLookUp2->SetFMLister(ltrTeams);
  FMLookUp2->Title = QStringLiteral("Select Team");
  getTeamInfo = NewTargetReader(this, "getTeamInfo", team::kFile,
                                {team::kName, team::kMaxNumberOfPatients,
                                 team::kClosedToFurtherAssignment, team::kActualNumberOfPatients});
  getPosAsgnInfo = NewTargetReader(
      this, "getPosAsgnInfo", position::kFile,
      {position::kPosition, position::kMaxNumberOfPatients, position::kCurrentNumberOfPatients});

  ui->cboSource->SetFMLister(ltrClinics);
  blocks_ = std::make_unique<mainwin::TPatientBlocks>(*ui->SrcList, *ui->DstList, *ui->lblCount,
                                                      *ui->cmdMore,
                                                      session::TPatientLayout::MultipleAssignment);
  lists_ = new TBulkLists(*ui->SrcList, *ui->DstList, *ui->IncludeBtn, *ui->IncAllBtn,
                          *ui->ExcludeBtn, *ui->ExAllBtn, kAssignmentPrint, this);
  connect(lists_, &TBulkLists::Moved, this, &TfrmMltAssign::ListsMoved);

  // activated() is emitted for the user's choices but not for setCurrentIndex(). Code that sets
  // the index itself therefore has to call SelectByClicked as well, as Start does.
  connect(ui->cboSelectBy, &QComboBox::activated, this, &TfrmMltAssign::SelectByClicked);
  connect(ui->cboSource, &QComboBox::currentIndexChanged, this, &TfrmMltAssign::SourcePicked);
  // Typing can change the text without changing the index, so both signals lead to SourcePicked.
  // It copes with being called twice for one pick, because the second call finds the lists already
  // empty.
  connect(ui->cboSource, &QComboBox::editTextChanged, this, &TfrmMltAssign::SourcePicked);
  // focusChanged reports every focus change in the application, so the lambda filters for focus
  // that leaves cboSource. `now` is null when the application itself loses focus, and then nothing
  // happens.
  focusWatch_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (Inside(old, ui->cboSource) && now && !Inside(now, ui->cboSource)) SourceLeft(now);
      });
  connect(ui->cmdSelectEntry, &QPushButton::clicked, this, &TfrmMltAssign::GetListClicked);
  connect(ui->cmdSelectAll, &QPushButton::clicked, this, &TfrmMltAssign::SelectAllClicked);
  connect(ui->cmdMore, &QPushButton::clicked, this, &TfrmMltAssign::NextBlockClicked);
  connect(ui->cmdSave, &QPushButton::clicked, this, &TfrmMltAssign::SaveClicked);
  connect(ui->cmdCancel, &QPushButton::clicked, this, &TfrmMltAssign::CancelClicked);
  connect(ui->cmdClose, &QPushButton::clicked, this, [this] {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->close();
  });
  connect(ui->HelpBtn, &QPushButton::clicked, this, [this] { ui::ShowHelp(helpContext_); });
  // In a dialog, an auto-default button would take an Enter pressed in one of the fields.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

  ui->cmdMore->setEnabled(false);
  SetSaveEnabled(false);
  ui->cmdSelectEntry->setEnabled(false);
  ui->cmdSelectAll->setEnabled(false);
}

// The children go after this part of the window; focus moving among them must not reach it.
TfrmMltAssign::~TfrmMltAssign() {
  // The ui object is freed with the members, before the QWidget destructor deletes the child
  // widgets, and Qt drops the connection by itself only after that. Until then the lambda would
  // read ui->cboSource through a freed object.
  disconnect(focusWatch_);
}

void TfrmMltAssign::SetTarget(const mainwin::TAssignmentData& target, Mode mode) {
  target_ = target;
  mode_ = mode;
}

void TfrmMltAssign::SetPrimaryCare(bool enabled, bool checked) {
  ui->chkType->setEnabled(enabled);
  // The check is dropped when the box is disabled, so that TypeValue cannot send "1" for a target
  // where the user has no say in it.
  ui->chkType->setChecked(enabled && checked);
}

void TfrmMltAssign::SetHelpContext(int context) {
  helpContext_ = context;
  ui::InstallHelpKey(*this, context);
}

// Without a team there is nothing to assign to, so the window closes and false tells the caller
// so. Start has just emptied both lists, which leaves no picks to ask about on closing.
bool TfrmMltAssign::TeamStart() {
  Start();
  if (target_.TeamIEN.isEmpty()) {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->close();
    return false;
  }
  return true;
}

bool TfrmMltAssign::PositionStart() {
  Start();
  return true;
}

void TfrmMltAssign::Start() {
  ui->lblSrcTitle->setText(QStringLiteral("Available to Assign"));
  ui->lblDstTitle->setText(QStringLiteral("New Assignments"));
  ui->cboSelectBy->clear();
  const int choices = mode_ == PositionMode ? 6 : 5;
  for (int i = 0; i < choices; ++i) ui->cboSelectBy->addItem(QLatin1String(kSources[i].item));
  ui->cboSelectBy->setCurrentIndex(0);
  SelectByClicked(0);
  if (mode_ == PositionMode) {
    setWindowTitle(QStringLiteral("Multiple Patient Assignments to: ") + target_.PositionName +
                   QStringLiteral(" in ") + target_.TeamName);
    // RESTRICT is sent with team filings only, so the box would have no effect here.
    ui->chkRestrict->hide();
  } else {
    setWindowTitle(QStringLiteral("Multiple Patient Assignments to Team: ") + target_.TeamName);
  }
}

TfrmMltAssign::Source TfrmMltAssign::CurrentSource() const {
  // An empty cboSelectBy has index -1; it is read as the first row so that kSources is not indexed
  // below 0.
  return Source(qMax(0, ui->cboSelectBy->currentIndex()));
}

TFMLister* TfrmMltAssign::SourceLister() const {
  return CurrentSource() == NoPCTeam ? nullptr : ui->cboSource->FMLister();
}

QString TfrmMltAssign::SourceEntry() const {
  // A disabled box counts as no entry. That is the state of the source without a team, and it
  // keeps Select All off there.
  return ui->cboSource->isEnabled() ? ui->cboSource->SelectedIEN() : QString();
}

QString TfrmMltAssign::TypeValue() const {
  // The unchecked value depends on the mode: a position is sent "0", a team "99".
  if (ui->chkType->isChecked()) return QStringLiteral("1");
  return mode_ == PositionMode ? QStringLiteral("0") : QStringLiteral("99");
}

QString TfrmMltAssign::RestrictValue() const {
  return ui->chkRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void TfrmMltAssign::SelectByClicked(int index) {
  // The lists are emptied before cboSource is cleared. Clearing it can call SourcePicked, which
  // then finds nothing to empty and just refreshes the buttons.
  EmptyLists();
  SetSaveEnabled(false);
  ui->cboSource->clear();
  ui->cboSource->InternalValue.clear();
  ui->cboSource->setEnabled(true);
  ui->lblCount->setText(QStringLiteral("0"));
  ui->cmdMore->setEnabled(false);
  const SourceRule& rule = kSources[index];
  ui->lblSource->setText(QLatin1String(rule.label));
  ui->cboSource->setAccessibleName(zepa::ui::PlainLabel(ui->lblSource->text()));
  switch (Source(index)) {
    case ClinicEnrollment:
    case Appointments:
      ui->cboSource->SetFMLister(ltrClinics);
      break;
    case StopCode:
      ui->cboSource->SetFMLister(ltrStopCodes);
      break;
    case TeamEnrollment:
      ui->cboSource->SetFMLister(ltrTeams);
      break;
    case NoPCTeam:
      ui->cboSource->setEnabled(false);
      break;
    case PositionEnrollment: {
      // Positions are offered for one team, so the user picks that team first. If none is picked,
      // the choice falls back to Clinic Enrollment; the nested call goes no deeper, since row 0
      // opens no lookup, and it has already set the buttons when this one returns.
      bool isNew = false;
      if (!FMLookUp2->Execute(isNew) || FMLookUp2->SelectedIEN.isEmpty() ||
          FMLookUp2->SelectedIEN == QLatin1String("-1")) {
        session::StatusMessage(QStringLiteral("No team selected"), true);
        ui->cboSelectBy->setCurrentIndex(0);
        SelectByClicked(0);
        return;
      }
      // Team entry 12 gives IF $P(^(0),U,2)="12",+$$ACTTP^SCMCTPU(Y)=1. The comma means both must
      // hold, and the function runs only for positions whose second piece is that team.
      ltrPositions->Screen = QStringLiteral("IF $P(^(0),U,2)=\"") + FMLookUp2->SelectedIEN +
                             QStringLiteral("\",+$$ACTTP^SCMCTPU(Y)=1");
      ui->cboSource->SetFMLister(ltrPositions);
      break;
    }
  }
  UpdateEntryButtons();
}

// Another source entry makes the lists of the one before stale: both are emptied, as for
// another kind of source.
void TfrmMltAssign::SourcePicked() {
  // listedEntry_ is the entry the lists were built from, so a signal that leaves the same entry
  // selected keeps the lists and the picks.
  if (SourceEntry() != listedEntry_ && (ui->SrcList->count() > 0 || ui->DstList->count() > 0)) {
    EmptyLists();
    SetSaveEnabled(false);
    ui->lblCount->setText(QStringLiteral("0"));
    ui->cmdMore->setEnabled(false);
  }
  UpdateEntryButtons();
}

void TfrmMltAssign::UpdateEntryButtons() {
  const bool picked = !SourceEntry().isEmpty();
  // The source without a team needs no entry before it can be listed. Select All needs an entry
  // and an empty source list: once patients are listed, they are picked from the list instead.
  ui->cmdSelectEntry->setEnabled(picked || CurrentSource() == NoPCTeam);
  ui->cmdSelectAll->setEnabled(picked && ui->SrcList->count() == 0);
}

void TfrmMltAssign::SourceLeft(QWidget* next) {
  // Focus that goes to Close stays there. Otherwise it jumps to the list button as soon as that
  // can be used.
  if (next == ui->cmdClose) return;
  UpdateEntryButtons();
  if (ui->cmdSelectEntry->isEnabled()) ui->cmdSelectEntry->setFocus();
}

// BEGIN and END fall back to today when no range was asked for, so they are sent in any case.
// begin_ and end_ must therefore belong to the current request, which is why GetListClicked clears
// them first.
session::Subscripts TfrmMltAssign::TargetSubscripts() const {
  Subscripts s{{QStringLiteral("TEAM"), target_.TeamIEN},
               {QStringLiteral("BEGIN"), begin_.isEmpty() ? Today() : begin_},
               {QStringLiteral("END"), end_.isEmpty() ? Today() : end_}};
  if (!target_.PositionIEN.isEmpty()) s.append({QStringLiteral("POSITION"), target_.PositionIEN});
  return s;
}

void TfrmMltAssign::GetListClicked() {
  const Source source = CurrentSource();
  if (source == NoPCTeam) {
    GetNoTeamList();
    return;
  }
  const QString entry = SourceEntry();
  if (entry.isEmpty()) return;
  ui->cmdSelectAll->setEnabled(false);
  ui->lblCount->setText(QStringLiteral("0"));
  ui->lblProcessed->setText(QStringLiteral("0"));
  // Without this, a range given for Appointments would still be sent when Clinic Enrollment is
  // listed next.
  begin_.clear();
  end_.clear();
  const SourceRule& rule = kSources[source];
  if (rule.dateRange && !AskDateRange()) return;
  Subscripts s{{QLatin1String(rule.entrySubscript), entry}};
  if (rule.more) s.append({QStringLiteral("MORE"), QStringLiteral("0")});
  // Set only after the date range is accepted: a cancelled dialog leaves the earlier lists
  // standing, and they still belong to the earlier entry.
  listedEntry_ = entry;
  blocks_->BuildPatientList(QLatin1String(rule.builder), s + TargetSubscripts(),
                            QLatin1String(rule.jobKind), kNoPatients);
  lists_->UpdateButtons();
  SetSaveEnabled(ui->DstList->count() > 0);
}

// Works without a source entry and sends one effective date as DATE, in place of the BEGIN and END
// that TargetSubscripts adds.
void TfrmMltAssign::GetNoTeamList() {
  ui->cmdSelectAll->setEnabled(false);
  ui->lblCount->setText(QStringLiteral("0"));
  ui->lblProcessed->setText(QStringLiteral("0"));
  // Cancelling the date cancels the list: no build with a date that was never given.
  const std::optional<QString> date = AskEffectiveDate();
  if (!date) return;
  Subscripts s{{QStringLiteral("DATE"), *date}, {QStringLiteral("TEAM"), target_.TeamIEN}};
  if (!target_.PositionIEN.isEmpty()) s.append({QStringLiteral("POSITION"), target_.PositionIEN});
  const SourceRule& rule = kSources[NoPCTeam];
  blocks_->BuildPatientList(QLatin1String(rule.builder), s, QLatin1String(rule.jobKind),
                            kNoPatients);
  lists_->UpdateButtons();
  SetSaveEnabled(ui->DstList->count() > 0);
}

// On Cancel begin_ and end_ are left alone; both callers have cleared them beforehand and give up
// on false.
bool TfrmMltAssign::AskDateRange() {
  mainwin::TfrmDateRange dialog(this);
  if (ui::Exec(dialog) != QDialog::Accepted) return false;
  begin_ = ServerDate(dialog.BeginDate());
  end_ = ServerDate(dialog.EndDate());
  return true;
}

std::optional<QString> TfrmMltAssign::AskEffectiveDate() {
  mainwin::TfrmDateRange dialog(this);
  dialog.HideEndDate(QStringLiteral("Effective Date:"));
  if (ui::Exec(dialog) != QDialog::Accepted) return std::nullopt;
  return ServerDate(dialog.BeginDate());
}

void TfrmMltAssign::NextBlockClicked() {
  // The job kind is taken from the job that blocks_ holds, not from cboSelectBy, so the next block
  // continues the list that was built.
  blocks_->NextPatientBlock(blocks_->Job().JobKind);
  lists_->UpdateButtons();
}

// The patient:: prefix is needed because this method hides the free function of the same name.
// Each mode asks its own reader about its own entry.
bool TfrmMltAssign::CapacityAllows(int adding) {
  return mode_ == PositionMode
             ? patient::CapacityAllows(*getPosAsgnInfo, target_.PositionIEN, BulkTarget::Position,
                                       adding)
             : patient::CapacityAllows(*getTeamInfo, target_.TeamIEN, BulkTarget::Team, adding);
}

// Runs a blocking server call behind the wait window and hands back its answer. The guard restores
// the window on every way out, an exception included. Disabling the window stops clicks but not a
// close request, which closeEvent turns away while busy_ is set.
QStringList TfrmMltAssign::WhileWaiting(const QString& waitText,
                                        const std::function<QStringList()>& call) {
  mainwin::TfrmWait& wait = *mainwin::TfrmWait::Instance();
  wait.SetWaitText(waitText);
  wait.show();
  // Nothing in the window may run, nor the window close, while the server files.
  busy_ = true;
  setEnabled(false);
  const auto done = qScopeGuard([this, &wait] {
    wait.hide();
    setEnabled(true);
    busy_ = false;
  });
  // Lets the wait window paint before the call blocks. Clicks still in the queue are handled here
  // too, so the window has to be disabled by now.
  QCoreApplication::processEvents();
  return call();
}

void TfrmMltAssign::SaveClicked() {
  const int picked = ui->DstList->count();
  if (picked == 0) return;
  // Keeps Save from being pressed again while this one runs. Each early return below turns it back
  // on, because the picks are still there; after a filing it stays off with the emptied list.
  SetSaveEnabled(false);
  // The checks come first: a refusal keeps the picks and sends nothing.
  if (!CapacityAllows(picked)) {
    SetSaveEnabled(true);
    return;
  }
  // Filing takes two steps: the patients' keys are sent first, and the job that comes back stands
  // for them in the filing call. Without a job there is nothing to file, and the picks stay.
  const std::optional<QString> job =
      blocks_->SendPatientSelection(QStringLiteral("SC BLD PAT LIST"), ui->DstList->EntryKeys());
  ui->lblProcessed->setText(job ? QString::number(picked) : QStringLiteral("0"));
  if (!job) {
    SetSaveEnabled(true);
    return;
  }
  const bool position = mode_ == PositionMode;
  Subscripts s{{QStringLiteral("JOB"), *job}, {QStringLiteral("TEAM"), target_.TeamIEN}};
  if (position) s.append({QStringLiteral("POSITION"), target_.PositionIEN});
  s.append({QStringLiteral("DATE"), Today()});
  s.append({QStringLiteral("TYPE"), TypeValue()});
  if (!position) s.append({QStringLiteral("RESTRICT"), RestrictValue()});
  const QString procedure =
      position ? QStringLiteral("SC FILE PAT POS ASGN") : QStringLiteral("SC FILE PAT TM ASGN");
  const QStringList lines = WhileWaiting(QStringLiteral("Please wait, processing your selections"),
                                         [&] { return session::CallWithList(procedure, s); });
  const TBulkOutcome outcome = ReadBulkOutcome(lines);
  // A refused call filed nothing and keeps the picks.
  if (Refused(lines, outcome)) {
    ShowNotQueued(outcome);
    ui->lblProcessed->setText(QStringLiteral("0"));
    SetSaveEnabled(true);
    lists_->UpdateButtons();
    return;
  }
  // The server took the job: "Processed:" tells how many it filed, and who it skipped.
  ui->DstList->clear();
  // With 10 picks and the counts "8^^2^10" the label shows 8, and ReportSkipped names the other
  // two. An accepted answer without counts shows the 10 that were sent.
  ui->lblProcessed->setText(QString::number(outcome.Counted ? outcome.Filed : picked));
  if (outcome.Counted && outcome.Filed == 0)
    ui::MessageDlg(ui::MsgKind::Information, kNoneFiled, ui::Button::Ok);
  else
    session::StatusMessage(kFiled, true);
  ReportSkipped(procedure, outcome);
  lists_->UpdateButtons();
}

// Files every patient of the source in one call, without listing them. The server gets a SOURCE
// code instead of a job and finds the patients itself.
void TfrmMltAssign::SelectAllClicked() {
  const Source source = CurrentSource();
  const SourceRule& rule = kSources[source];
  // The phrase carries its own space at both ends, giving "all patients enrolled in this clinic
  // will be selected."
  const QString question = QStringLiteral("If you click OK, all patients") +
                           QLatin1String(rule.phrase) + QStringLiteral("will be selected.") +
                           QStringLiteral("  Do you want to continue?");
  if (ui::MessageDlg(ui::MsgKind::Confirmation, question, ui::Button::Yes | ui::Button::Cancel) !=
      ui::Button::Yes)
    return;
  if (source == NoPCTeam) {
    mainwin::ShowUnderConstruction();
    return;
  }
  begin_.clear();
  end_.clear();
  if (rule.dateRange && !AskDateRange()) return;
  const bool position = mode_ == PositionMode;
  // Clinic entry 45 is sent as "CLN^45" for a team and as "PCLN^45" for a position.
  const QString sourceCode =
      QLatin1String(position ? rule.positionCode : rule.teamCode) + SourceEntry();
  const QString begin = begin_.isEmpty() ? Today() : begin_;
  const QString end = end_.isEmpty() ? Today() : end_;
  Subscripts s{{QStringLiteral("TEAM"), target_.TeamIEN}};
  if (position) {
    s += Subscripts{{QStringLiteral("POSITION"), target_.PositionIEN},
                    {QStringLiteral("DATE"), Today()},
                    {QStringLiteral("SOURCE"), sourceCode},
                    {QStringLiteral("TYPE"), TypeValue()},
                    {QStringLiteral("BEGIN"), begin},
                    {QStringLiteral("END"), end}};
  } else {
    s += Subscripts{
        {QStringLiteral("DATE"), Today()},     {QStringLiteral("SOURCE"), sourceCode},
        {QStringLiteral("BEGIN"), begin},      {QStringLiteral("END"), end},
        {QStringLiteral("TYPE"), TypeValue()}, {QStringLiteral("RESTRICT"), RestrictValue()}};
  }
  const QString procedure = position ? QStringLiteral("SC FILE ALL PAT POS ASGN")
                                     : QStringLiteral("SC FILE ALL PAT TM ASGN");
  QStringList lines = WhileWaiting(QLatin1String(position ? rule.positionWait : rule.teamWait),
                                   [&] { return session::CallWithList(procedure, s); });
  // The outcome has to be read before takeAt(1) below removes the counts line, since
  // ReadBulkOutcome looks for it at index 1.
  const TBulkOutcome outcome = ReadBulkOutcome(lines);
  // The processed count is line 1; an answer without it filed nothing that can be told.
  if (lines.size() < 2) {
    ui::MessageDlg(ui::MsgKind::Warning, lines.value(0).isEmpty() ? kNotQueued : lines.value(0),
                   ui::Button::Ok);
    ui->lblProcessed->setText(QStringLiteral("0"));
    return;
  }
  // Taking the line out moves the details up by one, so lines.mid(1) below starts with the first
  // of them. The count stays text and is shown as the server wrote it.
  const QString processed = datadict::Piece(lines.takeAt(1), 1);
  ui::MessageDlg(ui::MsgKind::Information, processed + QStringLiteral(" entries were processed!"),
                 ui::Button::Ok);
  ui->lblProcessed->setText(processed);
  // The skipped patients with their reasons, or the reason of a refusal.
  if (outcome.Counted)
    ReportSkipped(procedure, outcome);
  else if (datadict::Piece(lines.value(0), 1) != QLatin1String("1"))
    TScError().Report(QStringList{QStringLiteral("0^1^") + procedure} + lines.mid(1));
  // An empty count does not tell whether anything was filed, so neither closing message is shown.
  if (processed.isEmpty()) return;
  if (processed != QLatin1String("0"))
    session::StatusMessage(kFiled, true);
  else
    ui::MessageDlg(ui::MsgKind::Information, kNoneFiled, ui::Button::Ok);
}

// The chosen source stays, so its entry can be listed again. UpdateEntryButtons comes after the
// emptying because Select All depends on the source list having no entries.
void TfrmMltAssign::CancelClicked() {
  EmptyLists();
  SetSaveEnabled(false);
  UpdateEntryButtons();
}

void TfrmMltAssign::ListsMoved(TBulkMove move) {
  switch (move) {
    case TBulkMove::IncludeMarked:
    case TBulkMove::IncludeAll:
      SetSaveEnabled(true);
      break;
    // Removing the marked patients may leave others behind, so the count decides; removing all
    // leaves none.
    case TBulkMove::ExcludeMarked:
      SetSaveEnabled(ui->DstList->count() > 0);
      break;
    case TBulkMove::ExcludeAll:
      SetSaveEnabled(false);
      break;
  }
}

// Save and Cancel are not touched here. SelectByClicked, SourcePicked and CancelClicked switch
// them off themselves.
void TfrmMltAssign::EmptyLists() {
  ui->SrcList->clear();
  ui->DstList->clear();
  lists_->UpdateButtons();
}

// Save and Cancel both act on the picks, so they are switched together.
void TfrmMltAssign::SetSaveEnabled(bool enabled) {
  ui->cmdSave->setEnabled(enabled);
  ui->cmdCancel->setEnabled(enabled);
}

QString TfrmMltAssign::UnsavedChanges() const {
  return lists_->UnsavedPicks();
}

void TfrmMltAssign::closeEvent(QCloseEvent* event) {
  // busy_ is tested first, so a close during a filing is refused without asking about the picks.
  // Once the user has agreed, the lists are emptied, and a later close has nothing left to ask
  // about.
  if (busy_ || !lists_->MayDropPicks()) {
    event->ignore();
    return;
  }
  EmptyLists();
  event->accept();
}

}  // namespace zepa::patient
