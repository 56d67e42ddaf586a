/*
 * Moves many patients at once from one team to another or, in position mode, from one position to
 * another. Picking the From side has the server build the candidates, which blocks_ reads into
 * SrcList; lists_ moves the picks to DstList, and Save sends their keys as a selection job and
 * files that job with a second call. The target, date and status handlers keep fromTeam_, toTeam_,
 * fromPosition_, toPosition_ and the accepted dates in step with the controls, since the calls are
 * built from these members. A filing that the server queues is remembered in runs_ and followed by
 * a timer until its result can be shown.
 */
#include "client/patient/mt_reasgn.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/broker/piece.h"
#include "client/broker/remote_call.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/lister.h"
#include "client/mainwin/blocks/patient_blocks.h"
#include "client/mainwin/blocks/patient_list_box.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/bulk_capacity.h"
#include "client/patient/bulk_lists.h"
#include "client/patient/bulk_outcome.h"
#include "client/patient/reassign_answer.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "client/ui/help_key.h"
#include "client/ui/radio_group.h"
#include "common/dd_numbers.h"
#include "ui_mt_reasgn.h"

namespace zepa::patient {
namespace {

namespace team = dd_numbers::team;
namespace position = dd_numbers::team_position;

const QString kErrorCaption = QStringLiteral("Re-assignment Error");
// A server-side screen that lets a position through when the function gives 1 for it. It holds
// until LoadPositions replaces it with one that also tests the team.
const QString kPositionScreen = QStringLiteral("IF +$$ACTTP^SCMCTPU(Y)=1");
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// How often the window asks how a background run is going.
constexpr int kRunCheckMs = 1000;

QString FMDate(const QDate& date) {
  return session::TextDateToFM(date.toString(kDateFormat));
}

// A refusal of the window, in a box captioned "Re-assignment Error".
ui::Button Refuse(const QString& text, ui::Buttons buttons = ui::Button::Ok) {
  return ui::MessageDlg({ui::MsgKind::Error, kErrorCaption, text, buttons, 0});
}

// The lister line of the item picked in the combo box: entry number, then the listed fields in
// the lister's order; "" when nothing is picked.
QString PickedLine(const TFMComboBox& combo) {
  // For entry 12 of the team lister the line reads like "12^RED^YES": piece 1 is the entry number,
  // piece 2 the name and piece 3 the primary-care field. The callers count on this order, so a
  // field added to a lister belongs at the end.
  const TFMRecordPtr record = combo.SelectedRecord();
  if (!record) return {};
  QStringList pieces{record->IEN};
  for (const auto& field : record->Fields()) pieces << field->ExternalValue;
  return pieces.join(QLatin1Char('^'));
}

TFMLister* NewLister(QObject* parent, const char* name, const QString& file,
                     const QStringList& fields) {
  auto* lister = new TFMLister(parent);
  lister->setObjectName(QLatin1String(name));
  lister->setRPCBroker(&session::Broker());
  lister->FileNumber = file;
  lister->FieldNumbers = fields;
  lister->DisplayFields = {dd_numbers::kNameField};
  lister->ListerOptions = loPackedResults;
  // An asterisk asks for all entries instead of a limited block, so the combo boxes hold the
  // complete list after one load.
  lister->Number = QStringLiteral("*");
  return lister;
}

}  // namespace

TfrmMTReAsgn::TfrmMTReAsgn(mainwin::TfrmMain& main, bool positionMode, QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TfrmMTReAsgn>()),
      main_(main),
      positionMode_(positionMode) {
  ui_->setupUi(this);
  // The members are plain copies of the pointers in ui_, so this has to come right after setupUi
  // and before the first use of a control.
  TakeControls();
  setFont(main.font());
  ltrTeam = NewLister(this, "ltrTeam", team::kFile, {team::kName, team::kPrimaryCareTeam});
  const QStringList positionFields{position::kPosition, position::kPossiblePrimaryPractitioner};
  // The two position boxes need a lister each because their screens name different teams. The team
  // boxes show the same unscreened list and can share ltrTeam.
  ltrSRCPosition = NewLister(this, "ltrSRCPosition", position::kFile, positionFields);
  ltrDSTPosition = NewLister(this, "ltrDSTPosition", position::kFile, positionFields);
  for (TFMLister* lister : {ltrSRCPosition, ltrDSTPosition}) {
    lister->FMIndex = QStringLiteral("B");
    lister->Screen = kPositionScreen;
  }
  getTeamInfo =
      NewTargetReader(this, "getTeamInfo", team::kFile,
                      {team::kName, team::kMaxNumberOfPatients, team::kClosedToFurtherAssignment,
                       team::kActualNumberOfPatients, team::kPrimaryCareTeam});
  getPosAsgnInfo =
      NewTargetReader(this, "getPosAsgnInfo", position::kFile,
                      {position::kCurrentNumberOfPatients, position::kMaxNumberOfPatients});
  fmCBTFrom->SetFMLister(ltrTeam);
  fmCBTTo->SetFMLister(ltrTeam);
  fmCBPFrom->SetFMLister(ltrSRCPosition);
  fmCBPTO->SetFMLister(ltrDSTPosition);
  for (QWidget* w : std::initializer_list<QWidget*>{fmCBPFrom, fmCBPTO, txtFromDt, txtToDt})
    w->installEventFilter(this);
  // Set before ConnectControls, so that the change does not yet run ApplyAssignmentStatus: that
  // would end in EmptyLists, which uses lists_, and lists_ is created further down.
  rgAsnStatus->setItemIndex(Assigned);
  blocks_ = std::make_unique<mainwin::TPatientBlocks>(*SrcList, *DstList, *lblCount, *cmdMore,
                                                      session::TPatientLayout::Reassignment);
  // Both lists' menus print the picks.
  lists_ = new TBulkLists(*SrcList, *DstList, *IncludeBtn, *IncAllBtn, *ExcludeBtn, *ExAllBtn,
                          {QStringLiteral("Print"), QStringLiteral("Selected to Assign"),
                           QStringLiteral("Selected to Assign"), true},
                          this);
  ConnectControls();
  runCheck_ = new QTimer(this);
  // Single shot, because CheckRuns starts the timer again only after it has its answer; a slow
  // call therefore cannot pile up further checks.
  runCheck_->setSingleShot(true);
  runCheck_->setInterval(kRunCheckMs);
  connect(runCheck_, &QTimer::timeout, this, &TfrmMTReAsgn::CheckRuns);

  const int help = positionMode_ ? kPositionHelpContext : kTeamHelpContext;
  ui::InstallHelpKey(*this, help);
  connect(cmdHelp, &QPushButton::clicked, this, [help] { ui::ShowHelp(help); });
  setWindowTitle(positionMode_ ? QStringLiteral("Multiple Patient Position Reassignment")
                               : QStringLiteral("Multiple Patient Team Reassignment"));
  for (QWidget* w : std::initializer_list<QWidget*>{lblPFrom, lblPTo, fmCBPFrom, fmCBPTO})
    w->setVisible(positionMode_);
  rgAsnStatus->setVisible(positionMode_);
  grpDates->setVisible(positionMode_);
  chkbxRestrict->setVisible(!positionMode_);
  main_.DisableWhileOpen(mainwin::MainCommand::MultipleReassignments, this);
  UpdateSaveCancel();
}

// Defined here and not inline, because a unique_ptr needs the complete type to destroy its object,
// and this is where ui_mt_reasgn.h and patient_blocks.h are included.
TfrmMTReAsgn::~TfrmMTReAsgn() = default;

void TfrmMTReAsgn::TakeControls() {
  const Ui::TfrmMTReAsgn& u = *ui_;
  pgcReassign = u.pgcReassign;
  tsReassign = u.tsReassign;
  tsOptions = u.tsOptions;
  lblPFrom = u.lblPFrom;
  lblPTo = u.lblPTo;
  fmCBTFrom = u.fmCBTFrom;
  fmCBTTo = u.fmCBTTo;
  fmCBPFrom = u.fmCBPFrom;
  fmCBPTO = u.fmCBPTO;
  SrcList = u.SrcList;
  DstList = u.DstList;
  IncludeBtn = u.IncludeBtn;
  IncAllBtn = u.IncAllBtn;
  ExcludeBtn = u.ExcludeBtn;
  ExAllBtn = u.ExAllBtn;
  cmdMore = u.cmdMore;
  cmdSave = u.cmdSave;
  cmdCancel = u.cmdCancel;
  cmdClose = u.cmdClose;
  cmdHelp = u.cmdHelp;
  rgAsnStatus = u.rgAsnStatus;
  grpDates = u.grpDates;
  txtFromDt = u.txtFromDt;
  txtToDt = u.txtToDt;
  chkbxPCAssign = u.chkbxPCAssign;
  chkbxRestrict = u.chkbxRestrict;
  grpEntries = u.grpEntries;
  grpPrior = u.grpPrior;
  lblCount = u.lblCount;
  lblProcessed = u.lblProcessed;
  lblPProcessed = u.lblPProcessed;
}

void TfrmMTReAsgn::ConnectControls() {
  // The activated signal comes from a choice of the user, not from setCurrentIndex, so the
  // handlers can set a box back to -1 without calling themselves again. The currentTextChanged
  // signal also follows changes made by the program, and on a user's choice it arrives before
  // activated.
  connect(fmCBTFrom, &QComboBox::activated, this, &TfrmMTReAsgn::FromTeamPicked);
  connect(fmCBTTo, &QComboBox::activated, this, &TfrmMTReAsgn::ToTeamPicked);
  connect(fmCBPFrom, &QComboBox::activated, this, &TfrmMTReAsgn::FromPositionPicked);
  connect(fmCBPTO, &QComboBox::activated, this, &TfrmMTReAsgn::ToPositionPicked);
  connect(fmCBTFrom, &QComboBox::currentTextChanged, this,
          [this] { TeamTextChanged(*fmCBTFrom, *fmCBPFrom); });
  connect(fmCBTTo, &QComboBox::currentTextChanged, this,
          [this] { TeamTextChanged(*fmCBTTo, *fmCBPTO); });
  connect(pgcReassign, &QTabWidget::currentChanged, this, &TfrmMTReAsgn::UpdateOptionsCaption);
  connect(chkbxPCAssign, &QCheckBox::clicked, this, &TfrmMTReAsgn::UpdateOptionsCaption);
  connect(chkbxRestrict, &QCheckBox::clicked, this, &TfrmMTReAsgn::UpdateOptionsCaption);
  connect(rgAsnStatus, &ui::RadioGroup::itemIndexChanged, this,
          &TfrmMTReAsgn::ApplyAssignmentStatus);
  connect(txtFromDt, &mainwin::DateEntryField::doubleClicked, this,
          [this] { PickDate(*txtFromDt); });
  connect(txtToDt, &mainwin::DateEntryField::doubleClicked, this, [this] { PickDate(*txtToDt); });

  connect(lists_, &TBulkLists::Moved, this, &TfrmMTReAsgn::UpdateSaveCancel);
  connect(cmdMore, &QPushButton::clicked, this, [this] {
    // The name has to be the one BuildCandidateList passed for the same mode, as it tells which
    // built list is read on.
    blocks_->NextPatientBlock(positionMode_ ? QStringLiteral("SCPOS") : QStringLiteral("SCTEAM"));
    UpdateMoveButtons();
    UpdateSaveCancel();
  });
  connect(cmdSave, &QPushButton::clicked, this, &TfrmMTReAsgn::Save);
  connect(cmdCancel, &QPushButton::clicked, this, &TfrmMTReAsgn::CancelPicks);
  connect(cmdClose, &QPushButton::clicked, this, [this] {
    // The frame of the child window closes, and frees, the window with it.
    (parentWidget() ? parentWidget() : this)->close();
  });
}

void TfrmMTReAsgn::Start() {
  for (TFMComboBox* team : {fmCBTFrom, fmCBTTo}) {
    team->LoadList();
    // Loading may leave an entry selected; with -1 the user has to choose, and the choice is what
    // fills fromTeam_ and toTeam_.
    team->setCurrentIndex(-1);
  }
  // Fills the date fields and, through AcceptDate, fromDate_ and toDate_. Team mode hides the
  // dates and sends neither of them, so it skips this step.
  if (positionMode_) ApplyAssignmentStatus();
  UpdateMoveButtons();
  UpdateSaveCancel();
}

// ----- counters, Save and Cancel, the options caption

void TfrmMTReAsgn::ShowProcessed(const QString& processed) {
  // From the second save on, the count still on show is added to the prior total before it is
  // replaced. After saves of 10, 5 and 7 patients the prior total reads 15 and the processed count
  // 7.
  if (highlighted_) {
    lblPProcessed->setText(
        QString::number(lblPProcessed->text().toInt() + lblProcessed->text().toInt()));
    grpPrior->setVisible(true);
  }
  QPalette highlight = grpEntries->palette();
  highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
  highlight.setColor(QPalette::WindowText, Qt::white);
  grpEntries->setAutoFillBackground(true);
  grpEntries->setPalette(highlight);
  highlighted_ = true;
  lblProcessed->setText(processed);
  // Each change of the display gets a new number. A queued run keeps the number of its own save,
  // and CheckRuns compares the two before it writes to the label.
  ++counters_;
}

void TfrmMTReAsgn::ResetCounters() {
  // Without a highlighted count there is nothing to reset, and counters_ keeps its value. Handlers
  // call this before BuildCandidateList, because it sets lblCount to 0 and blocks_ works with the
  // same label.
  if (highlighted_) {
    lblProcessed->setText(QStringLiteral("0"));
    lblCount->setText(QStringLiteral("0"));
    grpEntries->setAutoFillBackground(false);
    grpEntries->setPalette(QPalette());
    highlighted_ = false;
    grpPrior->setVisible(false);
    lblPProcessed->setText(QStringLiteral("0"));
    ++counters_;
  }
  UpdateSaveCancel();
}

void TfrmMTReAsgn::UpdateSaveCancel() {
  cmdCancel->setEnabled(SrcList->count() > 0 || DstList->count() > 0);
  // The stored entry numbers alone are not enough: when the text of a team box is cleared,
  // fromTeam_ or toTeam_ keeps its last value, and the empty text is what disables Save.
  const bool teams = !fromTeam_.isEmpty() && !fmCBTFrom->currentText().isEmpty() &&
                     !toTeam_.isEmpty() && !fmCBTTo->currentText().isEmpty();
  const bool positions = !positionMode_ || (!fromPosition_.isEmpty() && !toPosition_.isEmpty());
  cmdSave->setEnabled(DstList->count() > 0 && teams && positions);
  UpdateOptionsCaption();
}

// Shows on the tab what is set on the page behind it. With primary care checked and the status
// Both, the caption is "&Options [PC Assign] [Both]"; the status Assigned adds nothing.
void TfrmMTReAsgn::UpdateOptionsCaption() {
  QString caption = QStringLiteral("&Options");
  if (chkbxPCAssign->isChecked()) caption += QStringLiteral(" [PC Assign]");
  if (chkbxRestrict->isChecked()) caption += QStringLiteral(" [Rest. Consult]");
  if (rgAsnStatus->itemIndex() == Discharged) caption += QStringLiteral(" [Discharged]");
  if (rgAsnStatus->itemIndex() == Both) caption += QStringLiteral(" [Both]");
  pgcReassign->setTabText(pgcReassign->indexOf(tsOptions), caption);
}

void TfrmMTReAsgn::UpdateMoveButtons() {
  lists_->UpdateButtons();
}

// ----- teams and positions

void TfrmMTReAsgn::FromTeamPicked() {
  // The candidates and picks belong to the former From team, so they go before the new team is
  // even checked.
  EmptyLists();
  if (fmCBTFrom->count() > 0) fromTeam_ = Piece(PickedLine(*fmCBTFrom), 1);
  if (!positionMode_) {
    // Only team mode refuses the same team twice; in position mode a patient may move between two
    // positions of one team, and SamePositions makes the check. fromTeam_ was already set above,
    // so the refusal has to clear it as well as the box.
    if (!toTeam_.isEmpty() && fmCBTFrom->currentText() == fmCBTTo->currentText()) {
      Refuse(QStringLiteral("FROM and TO teams can't be the same."));
      fmCBTFrom->setCurrentIndex(-1);
      fromTeam_.clear();
      UpdateSaveCancel();
      return;
    }
    ResetCounters();
    BuildCandidateList();
    return;
  }
  // The old position belongs to the former team. It also has to be empty because
  // BuildCandidateList chooses its server call by whether fromPosition_ is set.
  fromPosition_.clear();
  LoadPositions(*fmCBPFrom, *ltrSRCPosition, fromTeam_);
  ResetCounters();
}

void TfrmMTReAsgn::ToTeamPicked() {
  if (fmCBTTo->count() > 0) {
    // Piece 3 is the team's primary-care field. A line such as "12^RED^YES" checks and enables the
    // box; another value unchecks and disables it, so primary care cannot be asked for on such a
    // team.
    const bool primaryCare = Piece(PickedLine(*fmCBTTo), 3) == QLatin1String("YES");
    chkbxPCAssign->setChecked(primaryCare);
    chkbxPCAssign->setEnabled(primaryCare);
  }
  if (!positionMode_ && !fromTeam_.isEmpty() &&
      fmCBTFrom->currentText() == fmCBTTo->currentText()) {
    Refuse(QStringLiteral("FROM and TO teams can't be the same."));
    fmCBTTo->setCurrentIndex(-1);
    toTeam_.clear();
    UpdateSaveCancel();
    return;
  }
  toTeam_ = Piece(PickedLine(*fmCBTTo), 1);
  // Like the From side, a new To team makes the chosen position void; Save stays disabled in
  // position mode until a position of the new team is picked.
  toPosition_.clear();
  if (positionMode_) LoadPositions(*fmCBPTO, *ltrDSTPosition, toTeam_);
  ResetCounters();
}

void TfrmMTReAsgn::TeamTextChanged(TFMComboBox& team, TFMComboBox& position) {
  ResetCounters();
  if (!positionMode_) return;
  // Both team boxes share this handler. A team that is no longer picked takes its position with
  // it: the position box is emptied and disabled, and comparing its address tells which stored
  // position to clear.
  const bool picked = team.currentIndex() >= 0 && !team.currentText().isEmpty();
  position.setEnabled(picked);
  if (!picked) {
    position.clear();
    if (&position == fmCBPFrom) fromPosition_.clear();
    if (&position == fmCBPTO) toPosition_.clear();
  }
}

void TfrmMTReAsgn::LoadPositions(TFMComboBox& position, TFMLister& lister, const QString& team) {
  position.clear();
  // For team 12 the screen becomes IF $P(^(0),U,2)="12",+$$ACTTP^SCMCTPU(Y)=1. The comma means
  // "and": piece 2 of the position's zero node must be the team, and the function must give 1. It
  // has to be set before LoadList, which reads through the lister.
  lister.Screen =
      QStringLiteral("IF $P(^(0),U,2)=\"") + team + QStringLiteral("\",+$$ACTTP^SCMCTPU(Y)=1");
  position.LoadList();
  position.setCurrentIndex(-1);
}

bool TfrmMTReAsgn::SamePositions() {
  // While one side is still open there is nothing to compare. Otherwise the positions count as the
  // same only when team name and position name both match, so positions of equal name on two teams
  // are allowed. The message is shown here; the caller clears its own side.
  if (fmCBPFrom->currentIndex() < 0 || fmCBPTO->currentIndex() < 0) return false;
  if (fmCBTFrom->currentText() != fmCBTTo->currentText() ||
      fmCBPFrom->currentText() != fmCBPTO->currentText())
    return false;
  Refuse(QStringLiteral("FROM and TO positions can't be the same."));
  return true;
}

void TfrmMTReAsgn::FromPositionPicked() {
  ResetCounters();
  if (fmCBPFrom->count() == 0) return;
  if (SamePositions()) {
    fmCBPFrom->setCurrentIndex(-1);
    fromPosition_.clear();
    SrcList->clear();
    UpdateMoveButtons();
    UpdateSaveCancel();
    return;
  }
  // Has to be set before the build, which sends it and uses it to choose the position call over
  // the team call.
  fromPosition_ = Piece(PickedLine(*fmCBPFrom), 1);
  BuildCandidateList();
  ApplyPositionPrimaryCare();
}

void TfrmMTReAsgn::ToPositionPicked() {
  ApplyPositionPrimaryCare();
  if (SamePositions()) {
    fmCBPTO->setCurrentIndex(-1);
    toPosition_.clear();
    UpdateSaveCancel();
    return;
  }
  toPosition_ = Piece(PickedLine(*fmCBPTO), 1);
  ResetCounters();
}

// This can only take the primary-care check away: it goes when piece 3 of the To position, its
// possible-primary-practitioner field, is not "YES". It is not set again here, and nothing happens
// until both positions are picked.
void TfrmMTReAsgn::ApplyPositionPrimaryCare() {
  if (fmCBPFrom->currentIndex() < 0 || fmCBPTO->currentIndex() < 0) return;
  if (Piece(PickedLine(*fmCBPTO), 3) != QLatin1String("YES")) chkbxPCAssign->setChecked(false);
  UpdateOptionsCaption();
}

void TfrmMTReAsgn::BuildCandidateList() {
  const QString today = FMDate(QDate::currentDate());
  // A stored From position selects the position build, with status and date range; otherwise the
  // team build runs, which gets neither. In both, BEGIN and END are today, while the range from
  // the date fields travels separately in FROMDATE and TODATE.
  if (!fromPosition_.isEmpty()) {
    blocks_->BuildPatientList(
        QStringLiteral("SCMC BLD POS PAT LIST"),
        {{QStringLiteral("BEGIN"), today},
         {QStringLiteral("END"), today},
         {QStringLiteral("TEAM"), fromTeam_},
         {QStringLiteral("FROMPOS"), fromPosition_},
         {QStringLiteral("ASSIGNSTAT"), QString::number(rgAsnStatus->itemIndex())},
         {QStringLiteral("FROMDATE"), fromDate_},
         {QStringLiteral("TODATE"), toDate_},
         {QStringLiteral("POSITION"), fromPosition_}},
        QStringLiteral("SCPOS"),
        QStringLiteral("There are no patients who\rcan be reassigned from this team"));
  } else {
    blocks_->BuildPatientList(
        QStringLiteral("SCMC BLD TEAM PAT LIST"),
        {{QStringLiteral("BEGIN"), today},
         {QStringLiteral("END"), today},
         {QStringLiteral("TEAM"), fromTeam_},
         {QStringLiteral("FROMTEAM"), fromTeam_}},
        QStringLiteral("SCTEAM"),
        QStringLiteral("There are no patients who\rcan be reassigned from this team"));
  }
  UpdateMoveButtons();
  UpdateSaveCancel();
}

// ----- assignment status and dates

void TfrmMTReAsgn::ApplyAssignmentStatus() {
  const QDate today = QDate::currentDate();
  switch (rgAsnStatus->itemIndex()) {
    case Discharged:
      // On 31 March, Discharged gives 1 March to 30 March and Both gives 1 March to 31 March.
      // After Assigned, lowestToDate_ is today, so yesterday as the To date passes only because
      // the From date is accepted first and lowers that limit.
      txtFromDt->setDate(today.addDays(-30));
      txtToDt->setDate(today.addDays(-1));
      txtFromDt->setEnabled(true);
      txtToDt->setEnabled(true);
      break;
    case Both:
      txtFromDt->setDate(today.addDays(-30));
      txtToDt->setDate(today);
      txtFromDt->setEnabled(true);
      txtToDt->setEnabled(false);
      break;
    default:
      // The remaining status, Assigned, looks at today alone, so both fields are fixed to it and
      // locked.
      txtFromDt->setDate(today);
      txtToDt->setDate(today);
      txtFromDt->setEnabled(false);
      txtToDt->setEnabled(false);
  }
  // The From date first: it is the lowest date the To field allows.
  if (AcceptDate(*txtFromDt)) AcceptDate(*txtToDt);
}

// Takes the date of one field over into fromDate_ or toDate_ in server form. On failure the stored
// value stays as it was, the focus goes back to the field and the result is false.
bool TfrmMTReAsgn::AcceptDate(mainwin::DateEntryField& field) {
  const bool from = &field == txtFromDt;
  QString value;
  const QDate date = field.date();
  // Only a To date is held against the limit, and equality is allowed: with a From date of 10 May,
  // 9 May is refused and 10 May accepted.
  const bool beforeFrom =
      !from && date.isValid() && lowestToDate_.isValid() && date < lowestToDate_;
  try {
    if (date.isValid() && !beforeFrom)
      value = session::CheckedTextDateToFM(date.toString(kDateFormat));
  } catch (const session::EConvertError&) {
    value.clear();
  }
  if (value.isEmpty()) {
    // Which rule failed: a date that is not one, or a To date before the From date.
    session::StatusMessage(beforeFrom
                               ? QStringLiteral("  The To date cannot be before the From date.")
                               : QStringLiteral("  Invalid date"),
                           true);
    field.setFocus();
    return false;
  }
  (from ? fromDate_ : toDate_) = value;
  // The candidates were built for the former range. Clearing the From position as well makes the
  // user pick it again, and that pick starts the build with the new dates.
  EmptyLists();
  fmCBPFrom->setCurrentIndex(-1);
  fromPosition_.clear();
  UpdateOptionsCaption();
  if (from) lowestToDate_ = date;
  UpdateSaveCancel();
  return true;
}

void TfrmMTReAsgn::PickDate(mainwin::DateEntryField& field) {
  mainwin::TfrmEnterDate& dialog = *mainwin::TfrmEnterDate::Instance();
  dialog.setWindowTitle(QStringLiteral("Select Date:"));
  // The dialog is a shared instance, so its title and start date are set on each use; a field
  // without a valid date starts at today. The choice is only written into the field here, and
  // AcceptDate checks it when the focus leaves the field.
  const QDate start = field.date().isValid() ? field.date() : QDate::currentDate();
  dialog.InitialDate = QDateTime(start, QTime());
  if (ui::Exec(dialog) == QDialog::Accepted)
    field.setDate(QDate::fromString(dialog.SelectedDateText, kDateFormat));
}

// ----- saving

std::optional<QStringList> TfrmMTReAsgn::PickedKeys() {
  // One key that does not fit stops the whole save, and all patients concerned are named in one
  // message. The empty optional means "refused", which differs from an empty list of keys.
  QStringList refused;
  for (int row = 0; row < DstList->count(); ++row)
    if (const session::TPatientID* patient = DstList->Patient(row);
        patient && !patient->EntryKeyFits())
      refused << patient->Name();
  if (!refused.isEmpty()) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("These patients cannot be reassigned here: their assignment "
                                  "number is too long to send.\r\r") +
                       refused.join(QLatin1Char('\r')) +
                       QStringLiteral("\r\rMove them back to \"Available to Assign\" and save "
                                      "the others."),
                   ui::Button::Ok);
    return std::nullopt;
  }
  return DstList->EntryKeys();
}

bool TfrmMTReAsgn::CapacityAllows(int patients) {
  // The qualified name is needed: inside this class a plain CapacityAllows finds the member itself
  // and not the shared function that reads the target and asks the question.
  return positionMode_
             ? patient::CapacityAllows(*getPosAsgnInfo, toPosition_, BulkTarget::Position, patients)
             : patient::CapacityAllows(*getTeamInfo, toTeam_, BulkTarget::Team, patients);
}

void TfrmMTReAsgn::Save() {
  UpdateSaveCancel();
  if (DstList->count() == 0) return;
  const bool targets =
      positionMode_ ? !toTeam_.isEmpty() && !toPosition_.isEmpty() : !toTeam_.isEmpty();
  if (!targets) {
    // The answer to this box is not used; with either button the picks go back to the source list
    // and the processed count to 0.
    Refuse(positionMode_ ? QStringLiteral("Team and Position to\r\n re-assign to required")
                         : QStringLiteral("Team to re-assign to required"),
           ui::Button::Ok | ui::Button::Cancel);
    ReturnPicksToSource();
    lblProcessed->setText(QStringLiteral("0"));
    return;
  }
  // Nothing goes to the server before every check passed; a refusal keeps the picks.
  const std::optional<QStringList> keys = PickedKeys();
  if (!keys || !CapacityAllows(DstList->count())) return;
  const std::optional<QString> job =
      blocks_->SendPatientSelection(QStringLiteral("SCMC BLD REASSIGN PAT LIST"), *keys);
  // Without a job number there is nothing to file; the picks stay in DstList, so the user can save
  // again.
  if (!job) return;

  const QString today = FMDate(QDate::currentDate());
  // The primary-care check gives "1" in both modes. Without it the value depends on the mode: "0"
  // for a position, "99" for a team.
  const QString type = chkbxPCAssign->isChecked()
                           ? QStringLiteral("1")
                           : (positionMode_ ? QStringLiteral("0") : QStringLiteral("99"));
  session::Subscripts subscripts;
  QString procedure;
  // The two calls take different subscripts: only the position call names the two positions, and
  // only the team call carries RESTRICT, whose check box is hidden in position mode.
  if (positionMode_) {
    procedure = QStringLiteral("SCMC FILE PAT POS REASGN");
    subscripts = {{QStringLiteral("JOB"), *job},
                  {QStringLiteral("TEAM"), toTeam_},
                  {QStringLiteral("FROMTEAM"), fromTeam_},
                  {QStringLiteral("POSITION"), toPosition_},
                  {QStringLiteral("FROMPOSITION"), fromPosition_},
                  {QStringLiteral("DATE"), today},
                  {QStringLiteral("TYPE"), type},
                  {QStringLiteral("BKG"), QStringLiteral("1")}};
  } else {
    procedure = QStringLiteral("SCMC FILE PAT TM REASGN");
    subscripts = {{QStringLiteral("JOB"), *job},
                  {QStringLiteral("TEAM"), toTeam_},
                  {QStringLiteral("DATE"), today},
                  {QStringLiteral("FROMTEAM"), fromTeam_},
                  {QStringLiteral("BKG"), QStringLiteral("1")},
                  {QStringLiteral("TYPE"), type},
                  {QStringLiteral("RESTRICT"),
                   chkbxRestrict->isChecked() ? QStringLiteral("1") : QStringLiteral("0")}};
  }
  QStringList answer;
  {
    // Pending window messages run before the call; nothing may close the window or change the
    // lists meanwhile.
    const QList<QWidget*> held{cmdClose, cmdSave, cmdCancel, SrcList, DstList, pgcReassign};
    for (QWidget* w : held) w->setEnabled(false);
    // Declared first so that, after a call that throws, it runs once the widgets are back.
    auto saveCancel = qScopeGuard([this] { UpdateSaveCancel(); });
    // Guards run in reverse order, so this one acts first. It enables all held widgets regardless
    // of their former state, which is why UpdateSaveCancel has to follow to set Save and Cancel
    // right.
    const auto enable = qScopeGuard([&held] {
      for (QWidget* w : held) w->setEnabled(true);
    });
    QCoreApplication::processEvents();
    answer = session::CallWithList(procedure, subscripts);
    // After a normal return the update is left to the end of Save, when the answer has been taken
    // and DstList may have been emptied.
    saveCancel.dismiss();
  }
  if (TakeFilingAnswer(procedure, answer)) {
    // Only a filed or queued save drops the picks. After a failed call they stay in DstList, and
    // after NotQueued TakeFilingAnswer has already moved them back.
    DstList->clear();
    session::StatusMessage(QStringLiteral("Patient reassignments filed..."), true);
  }
  UpdateMoveButtons();
  UpdateSaveCancel();
}

bool TfrmMTReAsgn::TakeFilingAnswer(const QString& procedure, const QStringList& lines) {
  // The same lines are read twice: once for the kind of outcome and its message, once for the
  // counts and the run number. The result is true only for Filed, which covers a queued run too.
  const ReassignmentAnswer answer = ReadReassignmentAnswer(lines);
  if (answer.outcome != ReassignmentAnswer::Filed)
    ui::MessageDlg(ui::MsgKind::Warning, answer.message, ui::Button::Ok);
  if (answer.outcome == ReassignmentAnswer::Failed) return false;
  const TBulkOutcome outcome = ReadBulkOutcome(lines);
  // Filed during the call: the count is the patients filed. Queued: the patients queued, until
  // the run is done.
  const bool queued = outcome.State == QLatin1String("BKG");
  // With 8 patients filed during the call the label shows 8; for a queued run it shows
  // answer.processed for now. This has to come before the run is appended, because it raises
  // counters_ and the run must carry the new number.
  ShowProcessed(outcome.Counted && !queued ? QString::number(outcome.Filed) : answer.processed);
  if (answer.outcome == ReassignmentAnswer::NotQueued) ReturnPicksToSource();
  if (answer.outcome != ReassignmentAnswer::Filed) return false;
  if (queued && !outcome.Run.isEmpty()) {
    // If this save made counters_ 3, the run's result may replace the label while the number is
    // still 3; a later save or reset makes it 4, and the label is then left alone.
    runs_.append({outcome.Run, procedure, counters_});
    // Starting an active timer would begin its interval anew and delay the check of the runs
    // already waiting.
    if (!runCheck_->isActive()) runCheck_->start();
  } else {
    ReportSkipped(procedure, outcome);
  }
  return true;
}

void TfrmMTReAsgn::CheckRuns() {
  if (runs_.isEmpty()) return;
  // A copy, because removeFirst destroys the element while its run number, procedure and counters
  // are still needed below. Only the oldest run is asked about at each tick, so runs are reported
  // in the order they were queued.
  const QueuedRun queued = runs_.first();
  const QString& run = queued.run;
  const TBulkOutcome outcome = ReadBulkOutcome(
      broker::CallLines(session::Broker(), QStringLiteral("SCMC BULK RUN RESULT"), {run}));
  // Counts with a state other than "DONE" mean that the run is still going, so it stays first in
  // the list and is asked about again after the interval.
  if (outcome.Counted && outcome.State != QLatin1String("DONE")) {
    runCheck_->start();
    return;
  }
  // Taken off before its result is shown, so the next check works on the following run. A result
  // without counts also ends the watch: it is reported once and not asked for again.
  runs_.removeFirst();
  if (!runs_.isEmpty()) runCheck_->start();
  if (!outcome.Counted) {
    session::StatusMessage(
        QStringLiteral("The outcome of reassignment run %1 cannot be read: ").arg(run) +
            outcome.Details.join(QLatin1Char(' ')),
        true);
    return;
  }
  // "Processed:" still shows this run's save: it tells the patients filed.
  if (queued.counters == counters_) lblProcessed->setText(QString::number(outcome.Filed));
  session::StatusMessage(QStringLiteral("Patient reassignments done: ") + outcome.FiledText(),
                         true);
  ReportSkipped(queued.procedure, outcome);
}

void TfrmMTReAsgn::ReturnPicksToSource() {
  lists_->ExcludeAll();
}

void TfrmMTReAsgn::CancelPicks() {
  // The lists are emptied, not moved back, while the chosen teams, positions and dates stay. A new
  // build starts only when the From team or From position is picked again.
  EmptyLists();
  UpdateSaveCancel();
  UpdateMoveButtons();
}

// Save and Cancel are not updated here; callers that keep the window open run UpdateSaveCancel
// afterwards, directly or through ResetCounters.
void TfrmMTReAsgn::EmptyLists() {
  SrcList->clear();
  DstList->clear();
  UpdateMoveButtons();
}

// ----- events

QString TfrmMTReAsgn::UnsavedChanges() const {
  return lists_->UnsavedPicks();
}

void TfrmMTReAsgn::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open with its picks, and the frame around it stays as
  // well.
  if (!lists_->MayDropPicks()) {
    event->ignore();
    return;
  }
  EmptyLists();
  QWidget::closeEvent(event);
}

bool TfrmMTReAsgn::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && (watched == fmCBPFrom || watched == fmCBPTO)) {
    const bool from = watched == fmCBPFrom;
    // A position box has nothing to offer before its team is known, so the focus is sent to the
    // team box that has to be filled first.
    if ((from ? fromTeam_ : toTeam_).isEmpty()) {
      Refuse(from ? QStringLiteral("Select \"From\" team first")
                  : QStringLiteral("Select \"To\" team first"));
      QApplication::beep();
      (from ? fmCBTFrom : fmCBTTo)->setFocus();
    }
  }
  // Leaving a date field for another control accepts it; a box or menu opening does not.
  const auto leaves = [event] {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
  };
  if (event->type() == QEvent::FocusOut && (watched == txtFromDt || watched == txtToDt) &&
      leaves()) {
    // While FocusOut is delivered, the application already names the control that receives the
    // focus, so the destination can be tested here.
    const QWidget* next = QApplication::focusWidget();
    const bool from = watched == txtFromDt;
    // Accepting a date empties the lists, and a wrong one pulls the focus back. Going from the
    // From field to Cancel, or from the To field to Close, therefore skips the check, so that a
    // half-typed date does not hold the user.
    const bool skip = from ? next == cmdCancel : cmdClose->hasFocus();
    if (!skip) AcceptDate(*static_cast<mainwin::DateEntryField*>(watched));
  }
  // The filter only watches: the event is passed on, so the fields still do their own focus
  // handling.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zepa::patient
