/*
 * Edits one patient's assignment to a team and the position assignments under it.
 * InitializeAssignment loads an existing assignment or prepares a new one, whose positions page
 * stays closed until the team part is filed. Team edits collect in teamChanges_ and position edits
 * in posChanges_, while the enabled Save buttons tell the close handler that something is unsaved.
 * A team save hands a snapshot to TTeamFiling and takes back what is still pending; a position
 * save files directly from here. Both then refresh the overview that opened the editor.
 */
#include "client/patient/team_assign.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <memory>

#include "client/broker/broker.h"
#include "client/broker/broker_ui.h"
#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/capacity.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_asgn.h"
#include "client/patient/pos_info.h"
#include "client/patient/tabbed_list_box.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/list_calls.h"
#include "client/session/sc_user.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/fonts.h"
#include "client/ui/help.h"
#include "client/ui/help_key.h"
#include "common/dd_numbers.h"
#include "ui_team_assign.h"

namespace zepa::patient {
namespace {

namespace team_asgn = dd_numbers::team_assignment;
namespace pos_asgn = dd_numbers::position_assignment;
namespace team_file = dd_numbers::team;
namespace position_file = dd_numbers::team_position;

constexpr int kHelp = 80000;
// With 25 characters a column, a position line is 3 + 4 + 100 + 3 = 110 characters long, which
// sets the least width of the list.
constexpr int kColumn = 25;
// A position line: its marker, four spaces and four columns with a space between them.
constexpr int kLineLength = 3 + 4 + 4 * kColumn + 3;

// Pads short text and cuts long text to exactly the column width; without the cut, one long name
// would push the following columns out of line.
QString Column(const QString& text) {
  return text.leftJustified(kColumn, QLatin1Char(' '), true);
}

// Internal gives the stored form, used for comparing and filing, and external the display form,
// used for labels. A field the reader does not have reads as empty, just like a field without a
// value.
QString Value(const TFMGets& gets, const char* field, bool internal) {
  const TFMFieldObj* f = gets.FieldObj(QString::fromLatin1(field));
  return f ? (internal ? f->InternalValue : f->ExternalValue) : QString();
}

QString Now() {
  return session::DateTimeToFM(true, QDateTime::currentDateTime());
}

QString Today() {
  return session::DateToFM(QDate::currentDate());
}

// InitializeAssignment tests the primary-care label for exactly this "NO", so the word is more
// than display text.
QString OrNo(const QString& text) {
  return text.isEmpty() ? QStringLiteral("NO") : text;
}

// Looks at the typed text and not at the date, so that LeaveDate can tell an emptied field from
// one whose text is no valid date.
bool Blank(const mainwin::DateEntryField* field) {
  return field->enteredText().isEmpty();
}

// The owner becomes the Qt parent and deletes the reader with itself. Both forms of each field are
// requested because Value may ask for either.
TFMGets* NewGets(QObject* owner, TRPCBroker& broker, const char* name, const char* file,
                 QStringList fields) {
  auto* gets = new TFMGets(owner);
  gets->setObjectName(QString::fromLatin1(name));
  gets->setRPCBroker(&broker);
  gets->FileNumber = QString::fromLatin1(file);
  gets->FieldNumbers = std::move(fields);
  gets->GetsFlags = gfExternal | gfInternal;
  return gets;
}

// Files the fields of one entry; the queue stays when the server refuses it, whose errors show.
bool File(TFMFiler& filer, const QString& file, const QString& iens,
          const QMap<QString, QString>& fields) {
  if (FileEntry(filer, file, iens, fields)) return true;
  if (!filer.Errors().empty()) filer.ShowErrors();
  return false;
}

// The text, then on lines of their own the server's reason of a refusal: what follows the
// first two pieces of line 0, and any further lines.
QString WithReason(const QString& text, const QStringList& answer) {
  // The answer "0^0^Clinic full" gives "Clinic full" here. Empty parts are dropped, so a refusal
  // without a reason adds no blank line to the text.
  QStringList reason{answer.value(0).section(QLatin1Char('^'), 2)};
  reason += answer.mid(1);
  reason.removeAll(QString());
  return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason.join(QLatin1Char('\r'));
}

}  // namespace

// The record is copied, so later changes to it, such as the number of a newly filed assignment,
// stay within the editor. The readers, filers and lookup are created before the widgets whose
// handlers use them. No assignment data is read yet; InitializeAssignment does that.
TfrmTeamAssign::TfrmTeamAssign(mainwin::TfrmMain& main, const TTeamAsgnRecord& record,
                               const QString& currentPrimaryCareTeam, QWidget* parent)
    : QWidget(parent),
      main_(main),
      ui_(std::make_unique<Ui::TfrmTeamAssign>()),
      rec_(record),
      currentPCTeam_(currentPrimaryCareTeam) {
  ui::InstallHelpKey(*this, kHelpContext);
  TRPCBroker& broker = main_.Broker();
  getTeamAsgn = NewGets(
      this, broker, "getTeamAsgn", team_asgn::kFile,
      {team_asgn::kPatient, team_asgn::kDateAssigned, team_asgn::kDateDischarged,
       team_asgn::kTeamAssignmentType, team_asgn::kRestrictConsults, team_asgn::kUserWhoEntered,
       team_asgn::kDateEntered, team_asgn::kUserWhoLastEdited, team_asgn::kDateLastEdited});
  getTeamInfo =
      NewGets(this, broker, "getTeamInfo", team_file::kFile,
              {team_file::kName, team_file::kPrimaryCareTeam, team_file::kRestrictConsults,
               team_file::kClosedToFurtherAssignment, team_file::kActualNumberOfPatients,
               team_file::kMaxNumberOfPatients, team_file::kPurpose, team_file::kInstitution,
               team_file::kServiceDepartment});
  getPosInfo = NewGets(
      this, broker, "getPosInfo", pos_asgn::kFile,
      {pos_asgn::kPatientTeamAssignment, pos_asgn::kTeamPosition, pos_asgn::kPositionAssignedDate,
       pos_asgn::kPositionUnassignedDate, pos_asgn::kPrimaryCareRole, pos_asgn::kUserWhoEntered,
       pos_asgn::kDateEntered, pos_asgn::kUserWhoLastEdited, pos_asgn::kDateLastEdited});
  getPosAsgnInfo = NewGets(this, broker, "getPosAsgnInfo", position_file::kFile,
                           {position_file::kPosition, position_file::kMaxNumberOfPatients,
                            position_file::kCurrentNumberOfPatients});
  getPosClinic = NewGets(this, broker, "getPosClinic", position_file::kFile,
                         {position_file::kPosition, position_file::kAssociatedClinic});
  flrTeam = new TFMFiler(this);
  flrTeam->setObjectName(QStringLiteral("flrTeam"));
  flrTeam->setRPCBroker(&broker);
  flrPosAsgn = new TFMFiler(this);
  flrPosAsgn->setObjectName(QStringLiteral("flrPosAsgn"));
  flrPosAsgn->setRPCBroker(&broker);
  ltrPositions = new TFMLister(this);
  ltrPositions->setObjectName(QStringLiteral("ltrPositions"));
  ltrPositions->setRPCBroker(&broker);
  ltrPositions->FileNumber = position_file::kFile;
  ltrPositions->FieldNumbers = {position_file::kPosition, position_file::kCurrentStaffName};
  PositionsLookup = new TFMLookUp(this);
  PositionsLookup->setObjectName(QStringLiteral("PositionsLookup"));
  // The lookup works through this lister, so the screen that NewPosition puts on ltrPositions
  // decides which positions are offered.
  PositionsLookup->SetFMLister(ltrPositions);
  BuildWindow();
}

TfrmTeamAssign::~TfrmTeamAssign() = default;

void TfrmTeamAssign::BuildWindow() {
  ui_->setupUi(this);
  ui_->layoutWindow->setMenuBar(ui_->menuBar);
  ConnectTeamPage();
  ConnectPositionsPage();
  ConnectMenus();
  connect(ui_->cmdClose, &QPushButton::clicked, this, [this] {
    QWidget* frame = parentWidget() ? parentWidget() : this;
    frame->close();
  });
  connect(ui_->cmdHelp, &QPushButton::clicked, this,
          [this] { ui::ShowHelp(ui_->tabInfo->currentWidget() == ui_->pageTeam ? 70500 : 70400); });
}

void TfrmTeamAssign::ConnectMenus() {
  auto on = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };
  auto saveTeam = [this] { SaveTeam(); };
  // The buttons go off before the cancel because closeEvent asks about unsaved changes while Save
  // is enabled. Cancelling a new assignment closes the window, and this order spares the user that
  // question.
  auto cancelTeam = [this] {
    EnableTeamButtons(false);
    CancelTeam();
  };
  auto savePosition = [this] { SavePosition(); };
  on(ui_->TeamSave1, saveTeam);
  // The menu's Cancel leaves Save as it is, so a new assignment's close may still ask.
  on(ui_->TeamCancel1, [this] { CancelTeam(); });
  on(ui_->EditAssignment1, &TfrmTeamAssign::EditPosition);
  on(ui_->PositionNew1, &TfrmTeamAssign::NewPosition);
  on(ui_->PositionSave1, savePosition);
  on(ui_->PositionCancel1, &TfrmTeamAssign::CancelPosition);
  on(ui_->PositionDelete1, &TfrmTeamAssign::DeletePosition);
  on(ui_->SaveTeam1, saveTeam);
  on(ui_->CancelTeam1, cancelTeam);
  on(ui_->EditPosition1, &TfrmTeamAssign::EditPosition);
  on(ui_->NewPosition1, &TfrmTeamAssign::NewPosition);
  on(ui_->SavePosition1, savePosition);
  on(ui_->CancelPosition1, &TfrmTeamAssign::CancelPosition);
  // The states are worked out just before a menu opens, so code that switches a button does not
  // have to update the matching menu entries as well.
  for (QMenu* menu : {ui_->mnuEdit, ui_->mnuTeamPopup, ui_->mnuPositionPopup})
    connect(menu, &QMenu::aboutToShow, this, &TfrmTeamAssign::UpdateMenus);
  // The notebook's context menu follows the page shown.
  connect(ui_->tabInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu =
        ui_->tabInfo->currentWidget() == ui_->pageTeam ? ui_->mnuTeamPopup : ui_->mnuPositionPopup;
    menu->popup(ui_->tabInfo->mapToGlobal(at));
  });
}

// Save and Cancel entries copy the state of their buttons, which keeps the menus and the page in
// agreement. Editing needs a selected position, and deleting needs the delete right too.
void TfrmTeamAssign::UpdateMenus() {
  const bool teamPage = ui_->tabInfo->currentWidget() == ui_->pageTeam;
  const bool selected = !ui_->lstPositions->selectedItems().isEmpty();
  ui_->mnuTeamAssignment->menuAction()->setEnabled(teamPage);
  ui_->mnuPositionAssignment->menuAction()->setEnabled(!teamPage);
  for (QAction* a : {ui_->EditAssignment1, ui_->EditPosition1}) a->setEnabled(selected);
  for (QAction* a : {ui_->PositionSave1, ui_->SavePosition1})
    a->setEnabled(ui_->cmdPSave->isEnabled());
  for (QAction* a : {ui_->PositionCancel1, ui_->CancelPosition1})
    a->setEnabled(ui_->cmdPCancel->isEnabled());
  ui_->PositionDelete1->setEnabled(selected && deleteRight_);
  for (QAction* a : {ui_->TeamSave1, ui_->SaveTeam1}) a->setEnabled(ui_->cmdSave->isEnabled());
  for (QAction* a : {ui_->TeamCancel1, ui_->CancelTeam1})
    a->setEnabled(ui_->cmdCancel->isEnabled());
}

void TfrmTeamAssign::ConnectTeamPage() {
  ui::SetHelpContext(*ui_->cmdSave, 1230);
  ui::SetHelpContext(*ui_->cmdCancel, 1240);
  for (mainwin::DateEntryField* field : {ui_->txtAssignDt, ui_->txtDischargeDt}) {
    field->installEventFilter(this);
    // A date typed or spun away from the stored one is a change to save, before the field is
    // left; a blanked field changes nothing.
    connect(field, &mainwin::DateEntryField::changed, this, [this, field] {
      if (!Blank(field) && session::DateToFM(field->date()) != StoredDate(field))
        EnableTeamButtons(true);
    });
    // A double click picks the day on the calendar, then the field's leave check runs.
    connect(field, &mainwin::DateEntryField::doubleClicked, this, [this, field] {
      // The calendar starts on the field's valid date, or on today. The result is put in the field
      // before LeaveDate runs, because LeaveDate reads the field; cancelling the calendar skips
      // both.
      mainwin::TfrmEnterDate& calendar = *mainwin::TfrmEnterDate::Instance();
      const QDate start = field->date().isValid() ? field->date() : QDate::currentDate();
      calendar.InitialDate = QDateTime(start, QTime());
      if (ui::Exec(calendar) != QDialog::Accepted) return;
      field->setDate(QDate::fromString(calendar.SelectedDateText, QStringLiteral("MM/dd/yyyy")));
      field->setFocus();
      LeaveDate(field);
    });
  }
  connect(ui_->chkPrimaryCare, &QCheckBox::clicked, this, &TfrmTeamAssign::PrimaryCareClicked);
  connect(ui_->chkRestrict, &QCheckBox::clicked, this, &TfrmTeamAssign::RestrictClicked);
  // The filter notes the box's state when it gains focus, which RestrictClicked needs to see
  // whether a click undid an earlier one.
  ui_->chkRestrict->installEventFilter(this);
  connect(ui_->cmdSave, &QPushButton::clicked, this, [this] { SaveTeam(); });
  connect(ui_->cmdCancel, &QPushButton::clicked, this, [this] {
    EnableTeamButtons(false);
    CancelTeam();
  });
}

void TfrmTeamAssign::ConnectPositionsPage() {
  ui_->hdrPositions->setFont(ui::FixedPitchFont());
  ui_->lstPositions->setFont(ui::FixedPitchFont());
  // The filter makes the space bar open the selected position, as a double click does.
  ui_->lstPositions->installEventFilter(this);
  // Wide enough for a whole line, its standard role included, with room for a vertical scroll bar.
  ui_->lstPositions->setMinimumWidth(
      QFontMetrics(ui::FixedPitchFont()).horizontalAdvance(QString(kLineLength, QLatin1Char('M'))) +
      ui_->lstPositions->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24);
  QPalette yellow = ui_->pnlAdd->palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 225));
  ui_->pnlAdd->setPalette(yellow);
  // The panel stays hidden until RunPositionInfo has a changed position waiting to be saved.
  ui_->pnlAdd->hide();
  ui::SetHelpContext(*ui_->cmdPAssign, 70200);
  connect(ui_->cmdPAssign, &QPushButton::clicked, this, &TfrmTeamAssign::NewPosition);
  connect(ui_->cmdPSave, &QPushButton::clicked, this, [this] { SavePosition(); });
  connect(ui_->cmdPCancel, &QPushButton::clicked, this, &TfrmTeamAssign::CancelPosition);
  connect(ui_->cmdPDelete, &QPushButton::clicked, this, &TfrmTeamAssign::DeletePosition);
  connect(ui_->lstPositions, &QListWidget::itemDoubleClicked, this, &TfrmTeamAssign::EditPosition);
  connect(ui_->lstPositions, &QListWidget::itemSelectionChanged, this, [this] {
    ui_->cmdPDelete->setEnabled(deleteRight_ && !ui_->lstPositions->selectedItems().isEmpty());
  });
}

QString TfrmTeamAssign::UserIEN() const {
  return main_.CurrentUser().UserIEN();
}

// The state of cmdSave is also the window's record of unsaved team edits: closeEvent and
// UnsavedChanges read it. Turning it on without a change makes closing ask, and turning it off
// early lets edits go without a question.
void TfrmTeamAssign::EnableTeamButtons(bool on) {
  ui_->cmdSave->setEnabled(on);
  ui_->cmdCancel->setEnabled(on);
}

// Fills the window for the record it was given. The team's data comes first because it decides
// whether primary care may be chosen, then the existing assignment is loaded or a new one
// prepared.
void TfrmTeamAssign::InitializeAssignment() {
  deleteRight_ = session::HasSecurityKey(main_.Broker(), QStringLiteral("SC ZEPA DELETE"));
  ui_->lstPositions->SetLines({});
  ui_->hdrTeam->setText(rec_.TeamName);
  ui_->hdrPatient->setText(rec_.PatientName);
  getTeamInfo->SetIENS(rec_.TeamIEN);
  getTeamInfo->GetData();
  ui_->lblTeamName->setText(Value(*getTeamInfo, team_file::kName, false));
  ui_->lblTeamPurpose->setText(Value(*getTeamInfo, team_file::kPurpose, false));
  ui_->lblInstitution->setText(Value(*getTeamInfo, team_file::kInstitution, false));
  ui_->lblService->setText(Value(*getTeamInfo, team_file::kServiceDepartment, false));
  ui_->lblPrimaryCare->setText(OrNo(Value(*getTeamInfo, team_file::kPrimaryCareTeam, false)));
  ui_->lblConsults->setText(OrNo(Value(*getTeamInfo, team_file::kRestrictConsults, false)));
  ui_->lblCLosed->setText(OrNo(Value(*getTeamInfo, team_file::kClosedToFurtherAssignment, false)));
  ui_->lblAssigned->setText(Value(*getTeamInfo, team_file::kActualNumberOfPatients, false));
  ui_->lblMaximum->setText(Value(*getTeamInfo, team_file::kMaxNumberOfPatients, false));

  // "0" or an empty text means the patient has no current primary-care team. With current team 12,
  // an editor for team 15 may not offer primary care, while one for team 12 may.
  const bool otherPCTeam = currentPCTeam_ != QLatin1String("0") && !currentPCTeam_.isEmpty() &&
                           currentPCTeam_ != rec_.TeamIEN;
  const bool pcAllowed = ui_->lblPrimaryCare->text() != QLatin1String("NO") && !otherPCTeam;
  ui_->chkPrimaryCare->setEnabled(pcAllowed);
  if (!pcAllowed) {
    // "99" is the value PrimaryCareClicked uses for an unticked box. For an existing assignment
    // LoadAssignment replaces it with the stored type, while the box stays disabled.
    pcValue_ = QStringLiteral("99");
    ui_->chkPrimaryCare->setChecked(false);
  }
  if (rec_.Existing != 0) {
    // The assignment has to be loaded before the positions, since the position markers depend on
    // the primary-care box. The buttons are switched off last, so that nothing enabled during
    // loading counts as an edit.
    LoadAssignment();
    LoadPositions();
    EnableTeamButtons(false);
  } else {
    // A position is filed with the number of its team assignment, which a new one receives at its
    // first save; ShowFilingOutcome opens the page then.
    ui_->tabInfo->setTabEnabled(1, false);
    PrepareNew();
  }
  posChanges_.clear();
}

// Sets up an assignment not yet on the server, with today as the proposed date. The date is shown
// but not yet among the changes: it gets there when the field is left, or at the latest in
// SaveTeam.
void TfrmTeamAssign::PrepareNew() {
  newRecord_ = true;
  asgnDt_.clear();
  disDt_.clear();
  teamChanges_.clear();
  ui_->txtAssignDt->setDate(QDate::currentDate());
  // This entry also keeps teamChanges_ from being empty, so answering Yes when closing an
  // untouched new assignment does run SaveTeam.
  teamChanges_[team_asgn::kDateEntered] = Now();
  ui_->txtDischargeDt->setDate({});
  EnableTeamButtons(true);
  ui_->txtAssignDt->setFocus();
  ui_->chkRestrict->setEnabled(true);
  ui_->chkRestrict->setChecked(false);
  restrictValue_ = QStringLiteral("0");
}

// Serves the first load and also Cancel: reading the entry from the server again and clearing
// teamChanges_ undoes the edits not yet filed. Without an entry number it leaves everything as it
// is.
void TfrmTeamAssign::LoadAssignment() {
  if (rec_.TeamAssignIEN.isEmpty()) return;
  getTeamAsgn->SetIENS(rec_.TeamAssignIEN);
  getTeamAsgn->GetData();
  // The stored dates are set before the fields. The change handler compares the two, so a signal
  // raised while loading finds them equal and does not enable Save.
  asgnDt_ = Value(*getTeamAsgn, team_asgn::kDateAssigned, true);
  disDt_ = Value(*getTeamAsgn, team_asgn::kDateDischarged, true);
  pcValue_ = Value(*getTeamAsgn, team_asgn::kTeamAssignmentType, true);
  restrictValue_ = Value(*getTeamAsgn, team_asgn::kRestrictConsults, true);
  ui_->txtAssignDt->setDate(asgnDt_.isEmpty() ? QDate() : session::FMDateToDate(asgnDt_));
  ui_->txtDischargeDt->setDate(disDt_.isEmpty() ? QDate() : session::FMDateToDate(disDt_));
  ui_->chkPrimaryCare->setChecked(pcValue_ == QLatin1String("1"));
  ui_->chkRestrict->setEnabled(true);
  ui_->chkRestrict->setChecked(restrictValue_ == QLatin1String("1"));
  teamChanges_.clear();
}

// Row n of the list shows rawPositions_[n], and EditPosition and DeletePosition rely on that.
// Sorting, filtering or adding rows on one side alone would make them act on the wrong entry.
void TfrmTeamAssign::LoadPositions() {
  rawPositions_.clear();
  // FileMan dates count years from 1700, so the wide range runs from 1 January 1990 (290 + 1700)
  // to 31 December 2099 (399 + 1700). Otherwise both limits are passed empty.
  const bool all = main_.ShowAllTeamAssignments();
  session::PositionAssignmentList(main_.Broker(), rec_.TeamAssignIEN, rec_.PatientIEN,
                                  all ? QStringLiteral("2900101") : QString(),
                                  all ? QStringLiteral("3991231") : QString(), rawPositions_);
  QStringList lines;
  for (const QString& raw : rawPositions_) {
    QString marker = QStringLiteral("   ");
    // A marker appears when piece 11 is "1" and the primary-care box is ticked: " * " if piece 10
    // is empty, " x " if not. All three forms are three characters wide, which keeps the columns
    // aligned.
    if (Piece(raw, 11) == QLatin1String("1") && ui_->chkPrimaryCare->isChecked())
      marker = Piece(raw, 10).isEmpty() ? QStringLiteral(" * ") : QStringLiteral(" x ");
    lines << marker + QStringLiteral("    ") + Column(Piece(raw, 8)) + QLatin1Char(' ') +
                 Column(Piece(raw, 4)) + QLatin1Char(' ') + Column(Piece(raw, 10)) +
                 QLatin1Char(' ') + Column(Piece(raw, 6));
  }
  ui_->lstPositions->SetLines(lines);
}

// Returns a reference so that LeaveDate can update the stored date through it. Any field other
// than txtAssignDt maps to the discharge date.
QString& TfrmTeamAssign::StoredDate(mainwin::DateEntryField* field) {
  return field == ui_->txtAssignDt ? asgnDt_ : disDt_;
}

// Takes over a date when its field is left, the calendar closes or a save begins. An emptied field
// changes nothing, and while the window closes the check is skipped so that no question or message
// comes up.
void TfrmTeamAssign::LeaveDate(mainwin::DateEntryField* field) {
  if (closing_ || Blank(field)) return;
  const QString fm = session::DateToFM(field->date());
  QString& stored = StoredDate(field);
  // The unchanged date ends here. An empty conversion must not count as equal to an empty stored
  // date, or text that is no date would slip past the validity check that follows.
  if (!fm.isEmpty() && fm.compare(stored, Qt::CaseInsensitive) == 0) return;
  if (!field->date().isValid()) {
    session::StatusMessage(QStringLiteral("  Invalid date"), true);
    field->setFocus();
    return;
  }
  // The question is asked when a date already stored on an existing assignment is replaced. A
  // first discharge date, or any date of a new assignment, goes through without it.
  if (!stored.isEmpty() && !newRecord_) {
    const ui::Button answer = ui::MessageDlg(
        ui::MsgKind::Confirmation,
        QStringLiteral("You are changing an existing date.  This\rmay cause problems with other "
                       "applications.\rPlease see HELP for additional information.\rDo you wish "
                       "to change it now?"),
        ui::Button::Yes | ui::Button::Cancel | ui::Button::Help, kHelp);
    // Any answer but Yes restores the old date. The buttons go off only if no other change is
    // waiting, such as a clicked primary-care box.
    if (answer != ui::Button::Yes) {
      field->setDate(session::FMDateToDate(stored));
      if (teamChanges_.isEmpty()) EnableTeamButtons(false);
      return;
    }
  }
  // Updating the stored date along with the change list means that leaving the field again with
  // the same date does nothing.
  stored = fm;
  teamChanges_[field == ui_->txtAssignDt ? team_asgn::kDateAssigned : team_asgn::kDateDischarged] =
      fm;
  EnableTeamButtons(true);
}

// Connected to clicked, which setChecked does not raise, so loading an assignment records no
// change here.
void TfrmTeamAssign::PrimaryCareClicked() {
  pcValue_ = ui_->chkPrimaryCare->isChecked() ? QStringLiteral("1") : QStringLiteral("99");
  teamChanges_[team_asgn::kTeamAssignmentType] = pcValue_;
  EnableTeamButtons(true);
}

void TfrmTeamAssign::RestrictClicked() {
  restrictValue_ = ui_->chkRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // Undoing a click takes the change back out. If the box was clear when it gained focus, ticking
  // it records "1", and clearing it again gives "0", which equals the starting value and removes
  // the entry.
  if (restrictValue_ == restrictOnEntry_) {
    teamChanges_.remove(team_asgn::kRestrictConsults);
    return;
  }
  teamChanges_[team_asgn::kRestrictConsults] = restrictValue_;
  EnableTeamButtons(true);
}

// Files the team part and returns true when the window may treat it as saved, which closeEvent
// relies on. Pending dates are taken in first, because the snapshot is built from the stored dates
// and teamChanges_ and not from the text in the fields.
bool TfrmTeamAssign::SaveTeam() {
  // The leave check of the field being edited runs first.
  for (mainwin::DateEntryField* field : {ui_->txtAssignDt, ui_->txtDischargeDt})
    if (field->hasFocus()) LeaveDate(field);
  // A new assignment shows today's date without anyone having left the field. Taking it over here
  // puts the proposed date among the changes to be filed.
  if (newRecord_ && !teamChanges_.contains(team_asgn::kDateAssigned) && !Blank(ui_->txtAssignDt))
    LeaveDate(ui_->txtAssignDt);
  TTeamFilingOutcome outcome;
  {
    const broker::BusyCursor cursor;
    // The filing calls back with the lines of active positions, and the dialog's answer tells it
    // whether to go on with the discharge.
    outcome = TTeamFiling(main_.Broker(), *flrTeam)
                  .Save(FilingRecord(), [this](const QStringList& active) {
                    return ReviewActivePositions(active);
                  });
  }
  return ShowFilingOutcome(outcome);
}

// A snapshot of the editor's state for one filing. The blank discharge field is reported
// separately, because emptying the field leaves disDt_ at its former value.
TTeamFilingRecord TfrmTeamAssign::FilingRecord() const {
  TTeamFilingRecord record;
  record.NewRecord = newRecord_;
  record.PatientIEN = rec_.PatientIEN;
  record.TeamIEN = rec_.TeamIEN;
  record.TeamAssignIEN = rec_.TeamAssignIEN;
  record.UserIEN = UserIEN();
  record.Now = Now();
  record.AssignedDate = asgnDt_;
  record.DischargeDate = disDt_;
  record.DischargeFieldBlank = Blank(ui_->txtDischargeDt);
  record.PrimaryCare = pcValue_;
  record.Restrict = restrictValue_;
  record.Changes = teamChanges_;
  return record;
}

// Brings the window in line with what the filing did. The pending changes are taken over first
// because the branches below decide from them whether Save stays enabled; messages come before any
// focus change.
bool TfrmTeamAssign::ShowFilingOutcome(const TTeamFilingOutcome& outcome) {
  teamChanges_ = outcome.Pending;
  // The stored date and the field are cleared together, so that a dropped discharge date is not
  // taken as still standing at the next comparison.
  if (outcome.DischargeDropped()) {
    disDt_.clear();
    ui_->txtDischargeDt->setDate({});
  }
  if (outcome.FilerErrors) flrTeam->ShowErrors();
  if (!outcome.Message.isEmpty())
    ui::MessageDlg(
        outcome.MessageKind == TTeamFilingOutcome::Kind::Warning ? ui::MsgKind::Warning
                                                                 : ui::MsgKind::Information,
        outcome.Message, outcome.WithHelp ? ui::Button::Ok | ui::Button::Help : ui::Button::Ok,
        outcome.WithHelp ? kHelp : 0);
  using Result = TTeamFilingOutcome::Result;
  switch (outcome.Ended) {
    case Result::NoAssignedDate:
      return false;
    case Result::DischargeBeforeAssigned:
      ui_->txtDischargeDt->setFocus();
      return false;
    case Result::DischargeDeclined:
      // Refusing the discharge can leave other edits pending. Save stays available for them, and
      // is switched off when nothing remains.
      ui_->cmdSave->setEnabled(!teamChanges_.isEmpty());
      return false;
    case Result::PositionsNotDischarged:
      EnableTeamButtons(!teamChanges_.isEmpty());
      return false;
    case Result::NotFiled:
      if (!outcome.PositionsNote.isEmpty())
        ui::MessageDlg(ui::MsgKind::Warning, outcome.PositionsNote, ui::Button::Ok);
      // Positions may already be discharged on the server although the team was not filed, so the
      // list is read again even on this failure.
      if (outcome.PositionsDischarged) LoadPositions();
      EnableTeamButtons(true);
      return false;
    case Result::Saved:
      break;
  }
  // A save with nothing to file also arrives here: it shows no message but still counts as a
  // success.
  if (!outcome.Filed.isEmpty()) {
    session::StatusMessage(QStringLiteral("Team assignment for ") + rec_.PatientName.trimmed() +
                               QStringLiteral(" saved."),
                           false);
    ui_->tabInfo->setTabEnabled(1, true);
    // The new number has to be in the record before the positions are reloaded, since
    // LoadPositions asks the server by it. Positions added later are filed under it as well.
    if (newRecord_) {
      rec_.TeamAssignIEN = outcome.NewIEN;
      rec_.DateAssigned = asgnDt_;
    }
    if (outcome.PositionsDischarged) LoadPositions();
  }
  newRecord_ = false;
  EnableTeamButtons(false);
  RefreshOwner();
  // With newRecord_ false and Existing no longer 0, Cancel from now on reloads the filed
  // assignment instead of closing the window.
  rec_.Existing = 2;
  // The box may keep its focus through the save, so the baseline is moved here too; a later click
  // is then compared with the saved value.
  restrictOnEntry_ = restrictValue_;
  return true;
}

// Shows the active positions and returns true when the user accepts their discharge. The memo is
// reset both before and after, so that captions and lines of one use do not carry over into
// another.
bool TfrmTeamAssign::ReviewActivePositions(const QStringList& active) {
  QStringList review;
  for (const QString& line : active)
    review << Column(Piece(line, 2)) + QLatin1Char(' ') + Column(Piece(line, 5));
  mainwin::TFRMDISCHARGEMEMO& memo = *mainwin::TFRMDISCHARGEMEMO::Instance();
  memo.RestoreDesign();
  memo.setWindowTitle(QStringLiteral("Review active positions"));
  memo.SetHeading(QStringLiteral("Current active positions"));
  memo.SetLines(review);
  const bool discharge = ui::Exec(memo) == QDialog::Accepted;
  memo.RestoreDesign();
  return discharge;
}

// For a filed assignment this is an undo that reads the entry again. A new assignment has nothing
// to go back to, so the window closes.
void TfrmTeamAssign::CancelTeam() {
  if (rec_.Existing != 0 && !newRecord_) {
    LoadAssignment();
    return;
  }
  QWidget* frame = parentWidget() ? parentWidget() : this;
  // The close waits for the event loop, letting the click or menu handler that called this finish
  // before the window goes. With the frame as context, the call lapses if the frame is deleted
  // first.
  QTimer::singleShot(0, frame, &QWidget::close);
}

// Takes the user from the position lookup to the position dialog. It stops when the lookup is
// cancelled, the patient already holds the position or the capacity check says no; nothing is
// filed until SavePosition.
void TfrmTeamAssign::NewPosition() {
  // The lister is kept between lookups, so the records and search text of the previous one are
  // cleared first.
  ltrPositions->RecordList.Clear();
  ltrPositions->PartList.clear();
  ltrPositions->Number = QStringLiteral("*");
  PositionsLookup->Title = QStringLiteral("Select Position:");
  PositionsLookup->SetAllowNew(false);
  // The screen is run by the server for each candidate: the second piece of the position's zero
  // node must equal this team, and both functions must return 1. In M, the commas between the
  // conditions mean "and".
  ltrPositions->Screen = QStringLiteral("IF $P(^(0),U,2)=\"") + rec_.TeamIEN +
                         QStringLiteral("\",+$$ACTTP^SCMCTPU(Y)=1,+$$OKPREC5^SCMCLK(Y)=1");
  bool isNew = false;
  if (!PositionsLookup->Execute(isNew)) return;
  const QString position = PositionsLookup->SelectedIEN;
  // The name is needed because the lines in rawPositions_ are matched by position name, not by
  // number.
  const QString name = Piece(FindEntryLine(*ltrPositions, position, 1), 2);

  // The patient already on this position (on a line still active) is not assigned twice, and
  // is never offered its waiting list.
  for (const QString& raw : rawPositions_)
    if (Piece(raw, 4) == name && Piece(raw, 13).isEmpty()) {
      ui::MessageDlg(ui::MsgKind::Information,
                     QStringLiteral("Patient is already assigned to this position"),
                     ui::Button::Ok);
      return;
    }

  getPosAsgnInfo->SetIENS(position);
  getPosAsgnInfo->GetData();
  const QString count = Value(*getPosAsgnInfo, position_file::kCurrentNumberOfPatients, true);
  // Grouping commas have to go before the conversion: "1,200" would make toInt fail and return 0,
  // while "1200" gives 1200.
  const QString maximum =
      Value(*getPosAsgnInfo, position_file::kMaxNumberOfPatients, true).remove(QLatin1Char(','));
  const QString node = mainwin::GlobalNode(
      main_.Broker(), QStringLiteral("^SCTM(404.57,") + position + QStringLiteral(",0)"));
  // For patient 100, team 15 and position 42 this is "100^15^42" when the fourth piece of the
  // position's node is "1", and "-" otherwise.
  const QString assignment =
      Piece(node, 4) == QLatin1String("1")
          ? rec_.PatientIEN + QLatin1Char('^') + rec_.TeamIEN + QLatin1Char('^') + position
          : QStringLiteral("-");
  // A position without a maximum takes any number of patients.
  if (!maximum.isEmpty() && !mainwin::CheckPositionCapacity(count.isEmpty() ? 0 : count.toInt(),
                                                            maximum.toInt(), assignment))
    return;

  posIEN_ = QStringLiteral("+1");
  posPosition_ = position;
  posName_ = name;
  // The old values of a new position start empty, so the date accepted in the dialog, even the
  // proposed one of today, differs from them and is recorded.
  posAsgn_.clear();
  posUnAsgn_.clear();
  posRole_.clear();
  posChanges_.clear();
  getPosClinic->SetIENS(position);
  getPosClinic->GetData();
  // The clinic is remembered for SavePosition, which offers the enrollment once the new position
  // is filed. Without an associated clinic both texts stay empty and no offer is made.
  clinicIEN_ = Value(*getPosClinic, position_file::kAssociatedClinic, true).left(20);
  clinicName_ = clinicIEN_.isEmpty()
                    ? QString()
                    : Value(*getPosClinic, position_file::kAssociatedClinic, false).left(30);
  RunPositionInfo(true, Today(), QString(), QStringLiteral("0"), name);
}

// Reads the selected position assignment from the server and opens the dialog on those values, not
// on the texts of the list line.
void TfrmTeamAssign::EditPosition() {
  const int row = ui_->lstPositions->currentRow();
  // A list can keep a current row with nothing selected, so both are checked. The upper limit
  // keeps the index within the raw lines.
  if (row < 0 || row >= rawPositions_.size() || ui_->lstPositions->selectedItems().isEmpty())
    return;
  const QString raw = rawPositions_[row];
  posIEN_ = Piece(raw, 2);
  getPosInfo->SetIENS(posIEN_);
  getPosInfo->GetData();
  posPosition_ = Value(*getPosInfo, pos_asgn::kTeamPosition, true);
  posName_ = Value(*getPosInfo, pos_asgn::kTeamPosition, false);
  posAsgn_ = Value(*getPosInfo, pos_asgn::kPositionAssignedDate, true);
  posUnAsgn_ = Value(*getPosInfo, pos_asgn::kPositionUnassignedDate, true);
  posRole_ = Value(*getPosInfo, pos_asgn::kPrimaryCareRole, true);
  // A missing role is treated as "0", the value of an unticked box; otherwise accepting the dialog
  // untouched would look like a change of role.
  if (posRole_.isEmpty()) posRole_ = QStringLiteral("0");
  posChanges_.clear();
  RunPositionInfo(false, posAsgn_, posUnAsgn_, posRole_, posName_);
}

// Only "1" as the first piece of the answer means yes. An empty answer reads as an empty text, so
// a call that returned nothing leaves primary care unavailable.
bool TfrmTeamAssign::PositionMayTakePrimaryCare(const QString& position, const QString& date) {
  const QStringList answer = session::CallWithList(QStringLiteral("SC CHECK FOR PC POS"),
                                                   {{QStringLiteral("DFN"), rec_.PatientIEN},
                                                    {QStringLiteral("POSITION"), position.left(20)},
                                                    {QStringLiteral("DATE"), date}});
  return Piece(answer.value(0), 1) == QLatin1String("1");
}

// Runs the position dialog and keeps what differs from the former values in posChanges_, for
// SavePosition to file. Cancelling the dialog records no change and leaves the editing mode alone.
void TfrmTeamAssign::RunPositionInfo(bool isNew, const QString& assigned, const QString& unassigned,
                                     const QString& role, const QString& positionName) {
  // The team's assigned date is the lower limit for the position's date. Without one an invalid
  // date is passed, which turns that check off in the dialog.
  const QDate teamDate = asgnDt_.isEmpty() ? QDate() : session::FMDateToDate(asgnDt_);
  TfrmPosInfo info(teamDate, this);
  info.txtPosAsgnDT->setDate(session::FMDateToDate(assigned));
  info.txtPosUnAsgnDT->setDate(unassigned.isEmpty() ? QDate() : session::FMDateToDate(unassigned));
  const bool stored = role == QLatin1String("1");
  if (ui_->chkPrimaryCare->isChecked()) {
    // The server is asked only when the team assignment is primary care. If it agrees, a new
    // position starts ticked; an existing one shows its stored role whatever the answer.
    const bool may = PositionMayTakePrimaryCare(posPosition_, assigned);
    info.CHKPCASGN->setEnabled(may);
    info.CHKPCASGN->setChecked(isNew ? may : stored);
  } else {
    info.CHKPCASGN->setEnabled(false);
    info.CHKPCASGN->setChecked(isNew ? false : stored);
  }
  if (ui::Exec(info) != QDialog::Accepted) return;
  posMode_ = isNew ? PositionMode::New : PositionMode::Existing;
  bool changed = false;
  auto enable = [&] {
    ui_->cmdPSave->setEnabled(true);
    ui_->cmdPCancel->setEnabled(true);
    changed = true;
  };
  const QString newAsgn = session::DateToFM(info.txtPosAsgnDT->date());
  // Dates are compared in internal form. An existing position accepted with the same date adds
  // nothing here and does not enable Save.
  if (newAsgn.compare(posAsgn_, Qt::CaseInsensitive) != 0) {
    posAsgn_ = newAsgn;
    posChanges_[pos_asgn::kPositionAssignedDate] = newAsgn;
    enable();
  }
  if (info.txtPosUnAsgnDT->date().isValid()) {
    const QString newUnAsgn = session::DateToFM(info.txtPosUnAsgnDT->date());
    if (newUnAsgn.compare(posUnAsgn_, Qt::CaseInsensitive) != 0) {
      posUnAsgn_ = newUnAsgn;
      posChanges_[pos_asgn::kPositionUnassignedDate] = newUnAsgn;
      enable();
    }
  }
  const QString newRole = info.CHKPCASGN->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  // A new entry carries its role even when it is "0"; for an existing one the role is filed only
  // if it changed.
  if (isNew || newRole != role) {
    posChanges_[pos_asgn::kPrimaryCareRole] = newRole;
    enable();
  }
  posRole_ = newRole;
  // The panel shows the position as it would be saved, for instance its name followed by one date
  // or two. It appears only when there is something to save.
  if (changed) {
    QString text = positionName + QStringLiteral("  ") + session::FMDateToText(posAsgn_);
    if (!posUnAsgn_.isEmpty()) text += QStringLiteral("  ") + session::FMDateToText(posUnAsgn_);
    ui_->lblAdd->setText(text);
    ui_->pnlAdd->show();
  }
}

// Files the pending position edit. With none pending it returns true, so that closing is not held
// up. Position list and overview are refreshed after a failure as well as after a success.
bool TfrmTeamAssign::SavePosition() {
  if (posMode_ == PositionMode::None) return true;
  const broker::BusyCursor cursor;
  QMap<QString, QString> fields = posChanges_;
  const bool isNew = posMode_ == PositionMode::New;
  if (isNew) {
    fields[pos_asgn::kTeamPosition] = posPosition_;
    fields[pos_asgn::kPatientTeamAssignment] = rec_.TeamAssignIEN;
    fields[pos_asgn::kDateEntered] = Now();
    fields[pos_asgn::kUserWhoEntered] = UserIEN();
  } else {
    // For an existing entry this notice goes out before filing, while the server still holds the
    // old values; the "AP" notice follows after a successful filing.
    Mail("BP", posIEN_);
    fields[pos_asgn::kDateLastEdited] = Now();
    fields[pos_asgn::kUserWhoLastEdited] = UserIEN();
  }
  // "+1," is FileMan's placeholder for an entry to be added, and an existing entry 123 is
  // addressed as "123,".
  const QString iens = isNew ? QStringLiteral("+1,") : posIEN_ + QLatin1Char(',');
  bool filed = File(*flrPosAsgn, pos_asgn::kFile, iens, fields);
  const QString entry =
      isNew ? (filed ? flrPosAsgn->NewIEN(QStringLiteral("+1,")).left(20) : QString()) : posIEN_;
  // A new position that comes back without a number cannot be referred to any further, so it is
  // treated as not saved.
  if (filed && entry.isEmpty()) filed = false;
  if (!filed) {
    session::StatusMessage(QStringLiteral("Position information was not saved"), true);
  } else {
    session::StatusMessage(QStringLiteral("Position information saved"), false);
    Mail("AP", entry);
    // This has to run before FinishPositionEdit, which clears the clinic's number and name.
    if (isNew && !clinicIEN_.isEmpty()) OfferEnrollment(posAsgn_);
  }
  FinishPositionEdit();
  LoadPositions();
  RefreshOwner();
  return filed;
}

// Offers to enroll the patient in the clinic tied to a newly filed position. The position is
// already saved by now, so declining or a refusal by the server does not affect it.
void TfrmTeamAssign::OfferEnrollment(const QString& assignedDate) {
  TFMFindOne finder;
  finder.setRPCBroker(&main_.Broker());
  finder.FileNumber = dd_numbers::clinic_enrollment::kFile;
  // Addresses the entries below one patient: patient 100 gives ",100,". The screen keeps those
  // whose second piece is empty.
  finder.SetIENS(QLatin1Char(',') + rec_.PatientIEN + QLatin1Char(','));
  finder.Value = clinicIEN_;
  finder.Screen = QStringLiteral("I $P(^(0),U,2)=\"\"");
  // "0" stands for no match. With any other result the offer is dropped without a word.
  if (finder.FindIEN() != QLatin1String("0")) return;
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("The ") + clinicName_ +
                         QStringLiteral(" clinic is associated  \rwith this position.  Do you "
                                        "want to enroll  \rthis patient into ") +
                         clinicName_ + QStringLiteral(" now?"),
                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return;
  const bool outpatient =
      ui::MessageDlg(ui::MsgKind::Confirmation, QStringLiteral("Is this an Outpatient enrollment?"),
                     ui::Button::Yes | ui::Button::No) == ui::Button::Yes;
  const QStringList answer = session::CallWithList(
      QStringLiteral("SC PAT ENROLL CLN"),
      {{QStringLiteral("DFN"), rec_.PatientIEN},
       {QStringLiteral("CLINIC"), clinicIEN_},
       {QStringLiteral("DATE"), assignedDate},
       {QStringLiteral("ADD1"), outpatient ? QStringLiteral("O") : QStringLiteral("A")}});
  if (Piece(answer.value(0), 2) == QLatin1String("1"))
    session::StatusMessage(QStringLiteral("Patient enrolled"), false);
  else
    ui::MessageDlg(ui::MsgKind::Information,
                   WithReason(QStringLiteral("Unable to enroll patient"), answer), ui::Button::Ok);
}

// Ends a position edit, whether saved, refused or cancelled, and puts the page back to its resting
// state.
void TfrmTeamAssign::FinishPositionEdit() {
  ui_->lblAdd->clear();
  ui_->pnlAdd->hide();
  clinicName_.clear();
  clinicIEN_.clear();
  ui_->cmdPSave->setEnabled(false);
  ui_->cmdPCancel->setEnabled(false);
  ui_->cmdPAssign->setEnabled(true);
  // A refused filing leaves its fields in the queue; clearing them keeps them out of the next
  // position's filing.
  flrPosAsgn->Clear();
  posChanges_.clear();
  posMode_ = PositionMode::None;
}

void TfrmTeamAssign::CancelPosition() {
  FinishPositionEdit();
}

void TfrmTeamAssign::DeletePosition() {
  const int row = ui_->lstPositions->currentRow();
  // The right is tested here as well as on the button and the menu entry, so no other way into
  // this method gets round it.
  if (!deleteRight_ || row < 0 || row >= rawPositions_.size()) return;
  if (ui::MessageDlg(
          ui::MsgKind::Confirmation,
          QStringLiteral("Selecting YES will delete this entry.\rDo you wish to continue?"),
          ui::Button::Yes | ui::Button::Cancel) != ui::Button::Yes)
    return;
  if (mainwin::DeleteEntry(main_.Broker(), QStringLiteral("^SCPT(404.43,"),
                           Piece(rawPositions_[row], 2).left(20))) {
    session::StatusMessage(QStringLiteral("Positions assignment deleted"), false);
    // Reloading keeps the list rows and the raw lines in step after the entry is gone.
    LoadPositions();
  } else {
    session::StatusMessage(QStringLiteral("Position was not deleted"), true);
  }
}

void TfrmTeamAssign::Mail(const char* code, const QString& entry) {
  MailAssignmentNotice(main_.Broker(), code, entry);
}

void TfrmTeamAssign::RefreshOwner() {
  // The overview may be closed before the editor; the guarded pointer is null then and the refresh
  // is skipped.
  if (rec_.Owner) rec_.Owner->RefreshTeams();
}

// Runs the leave checks of the dates, notes the starting state of the restrict box and handles the
// space bar in the list. Focus events are passed on, so the widgets still react to them.
bool TfrmTeamAssign::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == ui_->txtAssignDt) {
      // Qt has already moved the focus when this event arrives, so focusWidget() is the widget
      // being entered. Going to Cancel skips the check, which would otherwise question a date
      // about to be discarded.
      QWidget* next = QApplication::focusWidget();
      if (next != ui_->cmdCancel && next != ui_->tabInfo->tabBar()) LeaveDate(ui_->txtAssignDt);
    } else if (watched == ui_->txtDischargeDt) {
      if (QApplication::focusWidget() != ui_->cmdCancel) LeaveDate(ui_->txtDischargeDt);
    }
  }
  // Focus arrives before the user can toggle the box by keyboard, so this holds the value that
  // RestrictClicked compares with.
  if (watched == ui_->chkRestrict && event->type() == QEvent::FocusIn)
    restrictOnEntry_ = ui_->chkRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (watched == ui_->lstPositions && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    // The key is consumed, so the list does not also apply its own handling of the space bar.
    EditPosition();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// With both parts pending the text is "the team assignment and the position assignment"; with
// neither it is empty.
QString TfrmTeamAssign::UnsavedChanges() const {
  QStringList unsaved;
  if (ui_->cmdSave->isEnabled()) unsaved << QStringLiteral("the team assignment");
  if (ui_->cmdPSave->isEnabled()) unsaved << QStringLiteral("the position assignment");
  return unsaved.join(QStringLiteral(" and "));
}

// Asks about unsaved work before closing. Abort keeps the window open, No discards the edits, and
// Yes closes it only if the saves succeed. With the session lost the question is left out, since
// filing needs the server.
void TfrmTeamAssign::closeEvent(QCloseEvent* event) {
  if (!session::SessionLost() && (ui_->cmdSave->isEnabled() || ui_->cmdPSave->isEnabled())) {
    const ui::Button answer = ui::MessageDlg(
        ui::MsgKind::Confirmation,
        QStringLiteral("You have not saved your current changes!\rDo you want to save them now?"),
        ui::Button::Yes | ui::Button::No | ui::Button::Abort);
    if (answer == ui::Button::Abort) {
      event->ignore();
      return;
    }
    if (answer == ui::Button::Yes) {
      // The window closes only when what was asked to be kept was filed.
      const bool teamSaved = teamChanges_.isEmpty() || SaveTeam();
      // The position is tried only after the team part succeeded. If the team failed, this is true
      // without a save, and the test on teamSaved keeps the window open.
      const bool positionSaved = !teamSaved || posMode_ == PositionMode::None || SavePosition();
      if (!teamSaved || !positionSaved) {
        event->ignore();
        return;
      }
    }
  }
  // Set before the widgets lose focus during the close, so that LeaveDate does not raise its
  // question on a closing window.
  closing_ = true;
  // Lets the overview accept commands again. This comes after the last point where the close can
  // be refused here, so a window that stays open does not report itself closed.
  if (rec_.Owner) rec_.Owner->EditorClosed();
  QWidget::closeEvent(event);
}

}  // namespace zepa::patient
