/*
 * Builds the staff window and keeps its history list, entry fields and buttons in step. The
 * constructor creates the data components first, because the form and mode set-up bind controls to
 * them; the first showing then loads the data. LoadList fills AssignLines and the visible list
 * together, so one row number indexes both, and it resets the entry state that OpenEntry sets up.
 * UpdateAssignButton reads the last line to decide whether an assignment or an inactivation comes
 * next. Closing settles pending changes first, then the position's requirements, and then tells
 * the position window.
 */
#include "client/setup/staff_assignment.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/lister.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/prompts.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/setup/position_setup.h"
#include "client/setup/status_marks.h"
#include "client/ui/child_window.h"
#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"
#include "client/ui/help_key.h"
#include "client/ui/window_menus.h"
#include "common/dd_numbers.h"

#include "ui_staff_assignment.h"

namespace zepa::setup {

namespace {

namespace staff = dd_numbers::position_assignment_history;
namespace preceptor = dd_numbers::preceptor_assignment_history;

// Compared with the status as the list returns it, in words and not as the internal 1 or 0, so the
// match has to be exact.
const QString kActive = QStringLiteral("ACTIVE");
// ClosingChecks compares this with section 6 of the position window's header; if the two wordings
// drift apart, the question about missing staff is no longer asked.
const QString kNoStaff = QStringLiteral("No Current Staff Member");

}  // namespace

bool OpenStaffAssignment(mainwin::TfrmMain& main, const TProfile& profile, StaffWindowKind kind) {
  TfrmStaff* window = nullptr;
  // Nothing has been added to the main window yet when the constructor throws, so showing the
  // error and returning false is all that is needed.
  try {
    window = kind == StaffWindowKind::FromMain ? new TfrmStaff1(main, profile)
                                               : new TfrmStaff(main, profile, kind);
  } catch (const std::exception& e) {
    ui::MessageDlg(ui::MsgKind::Warning, ui::ExceptionClassName(e), ui::Button::Ok);
    return false;
  }
  QMdiSubWindow* sub = main.AddChildWindow(window);
  // The sub window owns the staff window it holds, so closing it destroys both.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->adjustSize();
  main.ActivateChildWindow(sub);
  main.DisableWhileOpen(mainwin::MainCommand::AssignStaff, window);
  sub->show();
  return true;
}

TfrmStaff::TfrmStaff(mainwin::TfrmMain& main, const TProfile& profile, StaffWindowKind kind,
                     QWidget* parent)
    : QWidget(parent),
      Profile(profile),
      main_(main),
      broker_(main.Broker()),
      kind_(kind),
      ui_(std::make_unique<Ui::TfrmStaff>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(main.font());
  GetStaff = new TFMGets(this);
  GetStaff->setObjectName(QStringLiteral("GetStaff"));
  GetStaff->setRPCBroker(&broker_);
  flrStaff = new TFMFiler(this);
  flrStaff->setObjectName(QStringLiteral("flrStaff"));
  flrStaff->setRPCBroker(&broker_);
  // Both listers share these settings: "*" asks for all matching entries instead of a limited
  // number, and packed results give one caret-separated line per entry, which LoadList takes apart
  // with Piece.
  auto lister = [this](const char* name) {
    auto* l = new TFMLister(this);
    l->setObjectName(QLatin1String(name));
    l->setRPCBroker(&broker_);
    l->ListerOptions = loPackedResults;
    l->Number = QStringLiteral("*");
    return l;
  };
  ltrAssign = lister("ltrAssign");
  ltrStaffReason = lister("ltrStaffReason");
  ltrStaffReason->FileNumber = dd_numbers::status_change_reason::kFile;
  SetUpForm();
  CreateMenus();
  // Asked once, when the window is built; UpdateAssignButton uses the answer each time it decides
  // on Delete Assignment.
  MayDelete = session::HasSecurityKey(broker_, QStringLiteral("SC ZEPA DELETE"));
  ConfigureMode();
  // Takes the first character of piece 4 of the position's zero node; for position 12 the node is
  // ^SCTM(404.57,12,0). Assign opens the FTEE field only when this is "1".
  Profile.PositionPrimaryCare =
      Piece(mainwin::GlobalNode(broker_, QStringLiteral("^SCTM(404.57,") + Profile.PositionIEN +
                                             QStringLiteral(",0)")),
            4)
          .left(1);
  // The FTEE field starts closed. Assign opens it for a primary care position, and OpenEntry opens
  // it in the main window's kind.
  FMEdit1->setEnabled(false);
  setFixedWidth(kClientWidth);
}

// Defined here, where the generated form header is included, because the unique_ptr needs the
// complete Ui::TfrmStaff to destroy it.
TfrmStaff::~TfrmStaff() = default;

void TfrmStaff::SetUpForm() {
  // Has to come before setupUi, which gives the form its own object name only when none is set.
  if (kind_ == StaffWindowKind::FromMain) setObjectName(QStringLiteral("TfrmStaff1"));
  ui_->setupUi(this);
  const Ui::TfrmStaff& f = *ui_;
  // These members are plain copies of the form's pointers for use by name; the widgets belong to
  // their Qt parents and are not deleted through them.
  hdrStaff = f.hdrStaff;
  lstAssignments = f.lstAssignments;
  lblStaffEntry = f.lblStaffEntry;
  txtStaffDate = f.txtStaffDate;
  txtStaffDT = f.txtStaffDT;
  cboStaffStatus = f.cboStaffStatus;
  cboStaffReason = f.cboStaffReason;
  lblFTEE = f.lblFTEE;
  FMEdit1 = f.FMEdit1;
  calStaff = f.calStaff;
  cmdAssign = f.cmdAssign;
  cmdStaffOk = f.cmdStaffOk;
  cmdStaffCancel = f.cmdStaffCancel;
  cmdDelete = f.cmdDelete;
  cmdClose = f.cmdClose;
  cmdHelp = f.cmdHelp;
  if (PreceptorMode()) ui_->lblStaffEntryCaption->setText(QStringLiteral("Preceptor:"));
  lstAssignments->setItemDelegate(new StatusMarkDelegate(lstAssignments));
  cboStaffReason->SetFMLister(ltrStaffReason);
  for (QWidget* w : std::initializer_list<QWidget*>{lstAssignments, txtStaffDT, calStaff, FMEdit1})
    w->installEventFilter(this);

  connect(cmdAssign, &QPushButton::clicked, this, &TfrmStaff::AssignClick);
  connect(cmdStaffOk, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(cmdStaffCancel, &QPushButton::clicked, this, &TfrmStaff::CancelClick);
  connect(cmdDelete, &QPushButton::clicked, this, &TfrmStaff::DeleteClick);
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
  // Worked out when help is asked for, from the kind and the mode: only a preceptor window opened
  // from a position gets 41150, the others get 41600.
  auto topic = [this] {
    return kind_ == StaffWindowKind::FromPosition && PreceptorMode() ? kHelpPreceptor : kHelpStaff;
  };
  connect(cmdHelp, &QPushButton::clicked, this, [topic] { ui::ShowHelp(topic()); });
  ui::InstallHelpKey(*this, topic);
  connect(lstAssignments, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenEntry(lstAssignments->row(item)); });
  // Takes away the highlight only. SelectedAssignmentIndex stays, so an opened entry can still be
  // saved or deleted after the focus moves to its fields.
  connect(new FocusTracker(*lstAssignments), &FocusTracker::left, this,
          [this] { lstAssignments->clearSelection(); });
  connect(txtStaffDT, &mainwin::DateEntryField::changed, this, &TfrmStaff::DateChanged);
  connect(txtStaffDT, &mainwin::DateEntryField::doubleClicked, this, &TfrmStaff::ToggleCalendar);
  connect(new FocusTracker(*txtStaffDT), &FocusTracker::left, this, &TfrmStaff::DateLeft);
  // A picked day only fills the date field and asks the server whether it fits. Recording it is
  // left to DateLeft, which runs when the focus returned here leaves the field again, or to
  // SaveClick for a new entry.
  connect(calStaff, &QCalendarWidget::clicked, this, [this](const QDate& date) {
    txtStaffDT->setDate(date);
    calStaff->setVisible(false);
    txtStaffDT->setFocus(Qt::OtherFocusReason);
    cmdStaffOk->setEnabled(CheckAssignmentDate());
    cmdStaffCancel->setEnabled(true);
  });
  connect(cboStaffReason, &QComboBox::activated, this, &TfrmStaff::ReasonChosen);
  connect(new FocusTracker(*cboStaffReason), &FocusTracker::left, this, [this] {
    if (cmdStaffOk->isEnabled()) cmdStaffOk->setFocus(Qt::OtherFocusReason);
  });
  connect(new FocusTracker(*FMEdit1), &FocusTracker::left, this, &TfrmStaff::FTEELeft);
}

void TfrmStaff::CreateMenus() {
  QMenuBar* bar = ui::AddWindowMenuBar(*this);
  auto item = [this](QMenu* menu, const char* name, const QString& text) {
    return ui::AddMenuItem(*this, *menu, name, text);
  };
  mnuFile = ui::AddWindowMenu(*bar, "mnuFile", QStringLiteral("&File"));
  Exit1 = item(mnuFile, "Exit1", QStringLiteral("Exit"));
  mnuEdit = ui::AddWindowMenu(*bar, "mnuEdit", QStringLiteral("&Edit"));
  AssignMember1 = item(mnuEdit, "AssignMember1", QStringLiteral("Assign Member"));
  InactivateCurrentAssignment1 = item(mnuEdit, "InactivateCurrentAssignment1",
                                      QStringLiteral("Inactivate Current Assignment"));
  DeleteAssignment1 = item(mnuEdit, "DeleteAssignment1", QStringLiteral("Delete Assignment"));
  popStaff = new QMenu(this);
  popStaff->setObjectName(QStringLiteral("popStaff"));
  popAssignMember = item(popStaff, "popAssignMember", QStringLiteral("Assign Member"));
  popInactivateCurrentMember =
      item(popStaff, "popInactivateCurrentMember", QStringLiteral("Inactivate Current Member"));
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  // Each command exists in the Edit menu and in the popup; both items share one slot, and
  // UpdateAssignButton switches them in pairs.
  for (QAction* a : {AssignMember1, popAssignMember})
    connect(a, &QAction::triggered, this, &TfrmStaff::Assign);
  for (QAction* a : {InactivateCurrentAssignment1, popInactivateCurrentMember})
    connect(a, &QAction::triggered, this, &TfrmStaff::Inactivate);
  connect(DeleteAssignment1, &QAction::triggered, this, &TfrmStaff::DeleteClick);
  // Assign and Inactivate stage an entry without calling UpdateAssignButton, so the items are
  // judged again as a menu opens. Otherwise Delete Assignment could still show the state from
  // before the staging.
  for (QMenu* menu : {mnuEdit, popStaff})
    connect(menu, &QMenu::aboutToShow, this, &TfrmStaff::UpdateAssignButton);
}

// The list, the entry reader, the server's date checks and the filing of new entries all take the
// file from here, so they cannot end up on different files.
QString TfrmStaff::AssignFile() const {
  return PreceptorMode() ? preceptor::kFile : staff::kFile;
}

// Points the data components at the mode's file and binds the controls to its fields. It runs
// once, from the constructor, while PreceptorMode reads the profile at each call; changing
// Profile.StaffMode later would leave the bindings on the old file.
void TfrmStaff::ConfigureMode() {
  const QString file = AssignFile();
  GetStaff->FileNumber = file;
  ltrAssign->FileNumber = file;
  // The "B" index is ordered by the file's first field, the position, which is why LoadList passes
  // the position's name as the text to search for.
  ltrAssign->FMIndex = QStringLiteral("B");
  auto bind = [this](TFMDataControl& control, const char* field) {
    control.FMField = QLatin1String(field);
    control.SetFMGets(GetStaff);
    control.SetFMFiler(flrStaff);
  };
  // Both files hold the date, status and reason under the same numbers.
  bind(*txtStaffDate, staff::kEffectiveDate);
  bind(*cboStaffStatus, staff::kStatus);
  bind(*cboStaffReason, staff::kStatusReason);
  if (PreceptorMode()) {
    setWindowTitle(QStringLiteral("Preceptor Assignment Add/Edit"));
    bind(*lblStaffEntry, preceptor::kPreceptorPosition);
    GetStaff->FieldNumbers = {preceptor::kPreceptedPosition, preceptor::kStatus,
                              preceptor::kStatusReason, preceptor::kPreceptorPosition,
                              preceptor::kEffectiveDate};
    // The order of fields fixes the piece numbers that LineStatus and LineName use. Piece 1 is the
    // entry's number, so the date is piece 3, the status piece 4 and the preceptor position piece
    // 6.
    ltrAssign->FieldNumbers = {preceptor::kPreceptedPosition, preceptor::kEffectiveDate,
                               preceptor::kStatus, preceptor::kStatusReason,
                               preceptor::kPreceptorPosition};
    // The server lets through only the reasons this screen accepts. The default reason that
    // SetReason looks up by name has to be among them, or the new entry starts without a reason.
    ltrStaffReason->Screen = QStringLiteral("IF $$RSNDICS^SCAPMCU1(\"ZM6\")");
    // A preceptor link has no FTEE: the field stays out of every filing.
    lblFTEE->setVisible(false);
    FMEdit1->setVisible(false);
  } else {
    bind(*lblStaffEntry, staff::kStaffMember);
    bind(*FMEdit1, staff::kDirectPrimaryCareFtee);
    GetStaff->FieldNumbers =
        kind_ == StaffWindowKind::FromMain
            ? QStringList{staff::kPosition,
                          staff::kEffectiveDate,
                          staff::kStaffMember,
                          staff::kStatus,
                          staff::kStatusReason,
                          staff::kUserWhoEntered,
                          staff::kDateEntered,
                          staff::kDateLastEdited,
                          staff::kDirectPrimaryCareFtee}
            : QStringList{staff::kPosition,      staff::kStatus,
                          staff::kStatusReason,  staff::kStaffMember,
                          staff::kEffectiveDate, staff::kDirectPrimaryCareFtee};
    // Here the staff member comes before the status, so the name is piece 4 and the status piece
    // 5. The date stays piece 3 in both modes, and LoadList and DefaultAssignmentDate count on
    // that.
    ltrAssign->FieldNumbers = {staff::kPosition, staff::kEffectiveDate, staff::kStaffMember,
                               staff::kStatus, staff::kStatusReason};
    ltrStaffReason->Screen = QStringLiteral("IF $$RSNDICS^SCAPMCU1(\"ZM5\")");
  }
}

void TfrmStaff::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing loads; a window shown again keeps what it holds.
  if (shown_) return;
  shown_ = true;
  // Done at the first showing and not in the constructor, so a window that fails to build leaves
  // its caller usable. The QPointer tests as null when there is no caller or it has been
  // destroyed.
  if (Profile.CallerWindow) Profile.CallerWindow->setEnabled(false);
  hdrStaff->setText(QStringLiteral(" Team: ") + Profile.TeamName + QStringLiteral("   Position: ") +
                    Profile.PositionName);
  // The reasons are loaded before the history because LoadList ends with no entry open and clears
  // whatever reason is selected.
  cboStaffReason->LoadList();
  LoadList();
  UpdateAssignButton();
}

// The status in words, from the piece that the mode's field order in ConfigureMode gives it.
QString TfrmStaff::LineStatus(const QString& line) const {
  return Piece(line, PreceptorMode() ? 4 : 5);
}

// The staff member's name, or the preceptor position's name in preceptor mode. A change to
// ltrAssign's field list has to be matched here.
QString TfrmStaff::LineName(const QString& line) const {
  return Piece(line, PreceptorMode() ? 6 : 4);
}

// Empties the shown texts together with the internal values behind the entry and the date, so that
// nothing of the last entry can be filed with the next. The empty entry label also makes
// UpdateAssignButton withdraw Delete Assignment and keeps UpdateSave from enabling Save.
void TfrmStaff::ClearEntry() {
  GetStaff->ClearControls();
  lblStaffEntry->clear();
  lblStaffEntry->InternalValue.clear();
  cboStaffStatus->setCurrentIndex(-1);
  cboStaffReason->setCurrentIndex(-1);
  FMEdit1->clear();
  txtStaffDT->setDate({});
  txtStaffDate->InternalValue.clear();
}

// The FTEE field is left out on purpose: whether it opens depends also on the window's kind and on
// primary care, so callers set it themselves.
void TfrmStaff::SetEditControlsEnabled(bool on) {
  txtStaffDT->setEnabled(on);
  cboStaffStatus->setEnabled(on);
  cboStaffReason->setEnabled(on);
}

// Fetches the position's history afresh and leaves the window with no entry open. Changes still
// registered in flrStaff are dropped, so a caller that wants them kept has to file first, as
// SaveClick does.
void TfrmStaff::LoadList() {
  ClearEntry();
  lstAssignments->clear();
  AssignLines.clear();
  // The name narrows the search, and the screen then keeps only entries whose first piece is this
  // position's number, so another position of the same name stays out. For position 12 the screen
  // reads IF $P(^(0),U,1)="12".
  ltrAssign->PartList = QStringList{Profile.PositionName};
  ltrAssign->Screen = QStringLiteral("IF $P(^(0),U,1)=\"") + Profile.PositionIEN + QLatin1Char('"');
  ltrAssign->RecordList.Clear();
  ltrAssign->FetchList(nullptr);
  // Errors are shown but do not end the load; records that did arrive are still listed.
  if (!ltrAssign->Errors().empty()) ltrAssign->ShowErrors();
  const QString lead =
      kind_ == StaffWindowKind::FromMain ? QStringLiteral("  ") : QStringLiteral(" ");
  for (int i = 0; i < ltrAssign->RecordList.Count(); ++i) {
    const QString line = EntryLine(ltrAssign, i);
    AssignLines.append(line);
    // The server's external date is turned into FileMan form and from there into the window's own
    // date text, and an ACTIVE status decides the item's mark.
    AddStatusItem(*lstAssignments,
                  lead + session::FMDateToText(session::ExternalDateToFM(Piece(line, 3))) +
                      QStringLiteral(" - ") + LineName(line),
                  LineStatus(line) == kActive);
  }
  SetEditControlsEnabled(false);
  flrStaff->Clear();
  IsNewAssignment = false;
  SelectedAssignmentIndex = -1;
  cmdStaffOk->setEnabled(false);
  cmdStaffCancel->setEnabled(false);
}

// Takes the last line as the latest entry. An empty history or a last entry that is not ACTIVE
// offers Assign, an ACTIVE one offers Inactivate. The button's caption is more than a label:
// AssignClick and DefaultAssignmentDate compare it with "Inactivate", so a new wording has to be
// changed there too.
void TfrmStaff::UpdateAssignButton() {
  const bool assign = AssignLines.isEmpty() || LineStatus(AssignLines.last()) != kActive;
  cmdAssign->setText(assign ? QStringLiteral("Assign") : QStringLiteral("Inactivate"));
  cmdAssign->setIcon(assign ? QIcon(ActiveMark()) : QIcon(InactiveMark()));
  AssignMember1->setEnabled(assign);
  popAssignMember->setEnabled(assign);
  InactivateCurrentAssignment1->setEnabled(!assign);
  popInactivateCurrentMember->setEnabled(!assign);
  // Only an opened filed entry can be deleted, never one being staged.
  DeleteAssignment1->setEnabled(MayDelete && !lblStaffEntry->text().isEmpty() && !IsNewAssignment &&
                                SelectedAssignmentIndex >= 0 &&
                                !(kind_ == StaffWindowKind::FromPosition && PreceptorMode()));
}

// Brings a filed entry into the fields so that its date and reason can be changed; the status
// stays locked. Space in an empty list arrives here with row -1, which the range test turns away.
void TfrmStaff::OpenEntry(int index) {
  if (index < 0 || index >= AssignLines.size()) return;
  SelectedAssignmentIndex = index;
  IsNewAssignment = false;
  // Changes registered for the entry opened before are dropped, so they cannot be filed along with
  // changes to this one.
  flrStaff->Clear();
  GetStaff->SetIENS(Piece(AssignLines[index], 1));
  GetStaff->GetAndFill();
  if (!GetStaff->Errors().empty()) GetStaff->ShowErrors();
  const QString date = txtStaffDate->InternalValue;
  txtStaffDT->setDate(date.isEmpty() ? QDate() : session::FMDateToDate(date));
  // findText gives -1 for a status the list does not hold; the field is then blank and UpdateSave
  // keeps Save disabled.
  cboStaffStatus->setCurrentIndex(cboStaffStatus->findText(cboStaffStatus->ExternalValue));
  txtStaffDT->setEnabled(true);
  cboStaffReason->setEnabled(true);
  cboStaffStatus->setEnabled(false);
  // Save stays off until an accepted change turns it on.
  cmdStaffOk->setEnabled(false);
  cmdStaffCancel->setEnabled(true);
  if (kind_ == StaffWindowKind::FromMain) FMEdit1->setEnabled(true);
  UpdateAssignButton();
}

// Returning true swallows the key. Space opens the current row, F2 toggles the calendar, and keys
// that FTEEKey refuses never reach the FTEE field; the rest goes on to the normal handling.
bool TfrmStaff::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == lstAssignments && key->key() == Qt::Key_Space) {
      OpenEntry(lstAssignments->currentRow());
      return true;
    }
    if (watched == txtStaffDT && key->key() == Qt::Key_F2) {
      ToggleCalendar();
      return true;
    }
    if (watched == FMEdit1 && !FTEEKey(*key)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TfrmStaff::ToggleCalendar() {
  // The date field is enabled only while an entry is open or staged, so without one there is no
  // calendar either.
  if (!txtStaffDT->isEnabled()) return;
  if (calStaff->isVisible()) {
    calStaff->setVisible(false);
    return;
  }
  const QDate shown = txtStaffDT->date();
  // An empty or unreadable date opens the calendar on today.
  calStaff->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  calStaff->setVisible(true);
  ui::GrowToFit(*calStaff);
}

void TfrmStaff::contextMenuEvent(QContextMenuEvent* event) {
  popStaff->exec(event->globalPos());
}

// Checks whether the position would be left without a preceptor or staff member that it requires,
// and offers to take back the entry filed here. It returns false only when the user cancels that
// question, which keeps the window open. Windows from the main window, or whose position window is
// gone, pass without a question.
bool TfrmStaff::ClosingChecks() {
  auto* positions = qobject_cast<TfrmAssigned*>(Profile.CallerWindow.data());
  if (kind_ != StaffWindowKind::FromPosition || !positions) return true;
  // The position is loaded before its preceptor text and header are read below. If that fails the
  // requirements cannot be judged, so the user is told and the window may close.
  if (!positions->LoadPosition()) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("Unable to validate preceptor link variables"), ui::Button::Ok);
    return true;
  }
  // SaveClick sets this when it files a new entry from the position window. When it is empty there
  // is no entry to take back.
  if (LastFiledIEN.isEmpty()) return true;
  // Each question deletes only from the file of the window's mode.
  if (PreceptorMode() && Profile.PreceptorRequired && positions->PreceptorText().isEmpty()) {
    if (ui::MessageDlg(ui::MsgKind::Warning,
                       QStringLiteral("Position requires a preceptor.\r"
                                      "Changes will not be saved if you click OK."),
                       ui::Button::Ok | ui::Button::Cancel) != ui::Button::Ok)
      return false;
    // OK gives up the entry filed last. A failed deletion is reported in the status line and does
    // not stop the closing.
    if (mainwin::DeleteEntry(broker_, QStringLiteral("^SCTM(404.53,"), LastFiledIEN))
      session::StatusMessage(QStringLiteral("Preceptor change deleted."), false);
    else
      session::StatusMessage(QStringLiteral("Preceptor change not deleted.  <<Error>>"), true);
  } else if (!PreceptorMode() && Profile.StaffRequired && positions->HeaderSection(6) == kNoStaff &&
             !Profile.PreceptorRequired) {
    // Reached only for a position that needs staff and does not itself need a preceptor. Cancel
    // returns to the window so that somebody can be assigned.
    if (ui::MessageDlg(ui::MsgKind::Warning,
                       QStringLiteral("Preceptor Position requires a staff assignment.\r"
                                      "Changes will not be saved if you click OK."),
                       ui::Button::Ok | ui::Button::Cancel) != ui::Button::Ok)
      return false;
    if (mainwin::DeleteEntry(broker_, QStringLiteral("^SCTM(404.52,"), LastFiledIEN))
      session::StatusMessage(QStringLiteral("Staff change deleted."), false);
    else
      session::StatusMessage(QStringLiteral("Staff change not deleted.  <<Error>>"), true);
  }
  return true;
}

// Runs the questions once, in an order that matters: pending changes have to be filed or given up
// before ClosingChecks can judge what the position holds. Either step can refuse and keep the
// window open.
void TfrmStaff::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    // The window closes only when everything was filed.
    if (!mainwin::MayLeaveChanges(*flrStaff,
                                  [this] { return SaveClick() && !flrStaff->HasChanges(); })) {
      event->ignore();
      return;
    }
    if (!ClosingChecks()) {
      event->ignore();
      return;
    }
  }
  // Set before the sub window is closed below, because closing that one closes this widget in
  // turn; the flag keeps the questions from being asked again.
  closing_ = true;
  // Only a position window is told. The cast gives null when there is no caller or when it no
  // longer exists.
  if (auto* positions = qobject_cast<TfrmAssigned*>(Profile.CallerWindow.data()))
    positions->StaffWindowClosed();
  event->accept();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

}  // namespace zepa::setup
