// The position window's editing: a new position and its name, renaming, the field rules, the
// required fields, Save, Undo, Remove Position and the staff commands.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/fm_memo.h"
#include "client/datadict/gui/fm_radio_group.h"
#include "client/datadict/validator.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/field_checks.h"
#include "client/mainwin/limits/prompts.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/shell.h"
#include "client/setup/field_queue.h"
#include "client/setup/position_setup.h"
#include "client/setup/remove_entry.h"
#include "client/setup/required_fields.h"
#include "client/setup/staff_assignment.h"
#include "client/setup/status_history.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"

#include "ui_position_setup.h"

namespace zepa::setup {

namespace {

namespace position = dd_numbers::team_position;

// Help context passed to the boxes that offer a Help button, and to the removal steps.
constexpr int kHelp = 80000;
// Stands in Profile.PositionIEN, and in the first history entry's lines, for a record that is not
// filed yet. UndoClick compares against it to tell a new position from a filed one, and SaveClick
// replaces it with the IEN the server gave.
const QString kNew = QStringLiteral("+1");
const QString kFirstReason = QStringLiteral("POSITION DEFINITION");  // a new position's first entry
const QString kSaveCaption = QStringLiteral("Sa&ve");
const QString kSaveNewCaption = QStringLiteral("Sa&ve...");

// The reference of the name's entry in the team's unique-name index. The name is an M string
// literal inside it, so its quotes are doubled.
QString NameReference(const QString& name, const QString& teamIEN) {
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  // For the name A "B" in team 12 this gives ^SCTM(404.57,"APRIMARY","A ""B""",12).
  return QStringLiteral("^SCTM(404.57,\"APRIMARY\",\"") + quoted + QStringLiteral("\",") + teamIEN +
         QLatin1Char(')');
}

}  // namespace

// --- A new position -----------------------------------------------------------------------------

bool TfrmAssigned::AcceptNewPositionName(const QString& name) {
  if (!mainwin::CheckFieldLength(name, 3, 30)) return false;
  // Only the answer {{0}} counts as a free name. Any other answer, even an unexpected one, is
  // treated as taken.
  if (mainwin::GlobalNode(broker_, NameReference(name, Profile.TeamIEN)) ==
      QLatin1String("{{0}}")) {
    PrepareNewPosition(name);
    return true;
  }
  ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("This name is already in use for this team!"),
                 ui::Button::Ok);
  // False sends AskNewPositionName round its loop again, so the user can try another name.
  return false;
}

// Turns the window over to a position that exists only here: the controls point at "+1", and the
// name and the notification defaults are queued. Nothing is filed until SaveClick. Call it with an
// accepted name and with earlier changes already settled, because they are dropped here.
void TfrmAssigned::PrepareNewPosition(const QString& name) {
  Ui::TfrmAssigned& f = *ui_;
  ClearPositionControls();
  // All three filers are emptied before anything is registered, so no line of the position shown
  // before is filed with the new one.
  flrStaff->Clear();
  flrPositions->Clear();
  flrHistory->Clear();
  Profile.PositionIEN = kNew;
  // AnyTextChanged returns at once while this is set, so putting the name in by code does not
  // enable Save or Undo.
  filling_ = true;
  f.txtPosition->setText(name);
  filling_ = false;
  getPositions->SetControlsIENS(kNew);
  f.txtPosition->InternalValue = name;
  flrPositions->RegisterChange(f.txtPosition);
  // Tells SaveClick that this filing creates a record, so it must add the team and read back the
  // new IEN.
  CreatePending = true;
  AllowNew(false);
  for (QAction* action :
       {RemovePosition1, ExternalPosition1, popExternal, AssignStaff1, popAssignStaff})
    action->setEnabled(false);
  QString message;
  // Called for its marking of the empty fields; the text is dropped here and shown only by
  // SaveClick.
  RequiredFieldsMessage(message);
  // Today is only a first proposal; AskActivationDate stages the entry again with the date the
  // user picks.
  history_->StageFirstEntry(QDate::currentDate(), kFirstReason, true);
  // The four groups are registered at once with their first choice, so these values are filed even
  // when the user never opens the Messages page.
  for (TFMRadioGroup* group : {f.grpDeathMsg, f.grpPatientMsg, f.grpConsultMsg, f.grpTeamMsg}) {
    group->setItemIndex(0);
    group->InternalValue = QStringLiteral("T");
    flrPositions->RegisterChange(group);
  }
  Profile.PositionName = name;
  SetHeader(4, name);
  SetHeader(6, QString());
  // Staff need a filed position: OpenStaffWindow does nothing without one.
  f.cmdPreceptor->setEnabled(false);
  f.cmdStaff->setEnabled(false);
  f.cboRole->setFocus(Qt::OtherFocusReason);
  // Save stays off until a role is chosen; RoleChosen then has the required fields checked again.
  f.cmdSave->setEnabled(false);
  f.cmdSave->setText(kSaveNewCaption);
  for (TFMCheckBox* box : {f.chkPractioner, f.chkPreceptor}) {
    box->setChecked(false);
    box->setEnabled(true);
  }
  // Comes after the loop, which enables both boxes: for a team without primary care this one ends
  // up unchecked and locked.
  if (!Profile.TeamPrimaryCare) f.chkPractioner->setEnabled(false);
}

// Asks until a name is accepted or the box is cancelled. An empty entry is not a cancel; it goes
// through the length check like any other name. Upper case is applied before the checks, as in
// RenamePosition, so the index is searched for the same form that is filed.
bool TfrmAssigned::AskNewPositionName() {
  for (;;) {
    const std::optional<QString> name = ui::InputBox(
        QStringLiteral("New Position"), QStringLiteral("Enter name of new position:"), QString());
    if (!name) return false;
    if (AcceptNewPositionName(name->toUpper())) return true;
  }
}

void TfrmAssigned::NewClick() {
  Ui::TfrmAssigned& f = *ui_;
  f.tabPositions->setCurrentWidget(f.tabGeneral);
  f.cmdPreceptor->setEnabled(false);
  for (TFMCheckBox* box :
       {f.chkPreceptorDeath, f.chkPreceptorInpatient, f.chkPreceptorConsult, f.chkPreceptorTeam})
    box->setEnabled(true);
  // Must come before PrepareNewPosition, which empties the filer. A refusal leaves the current
  // position shown and still locked.
  if (!mainwin::MayLeaveChanges(*flrPositions, [this] { return SaveClick(); })) return;
  // Noted before the lock is given up, so a cancelled New knows whether there was a position to
  // lock again.
  const bool held = PositionFiled();
  UnlockPosition();
  // The way back for UndoClick, which returns to this profile when the new position is given up.
  SavedProfile = Profile;
  f.tabPositions->setEnabled(true);
  if (AskNewPositionName()) return;
  // Cancelled with an empty list: there is no position to fall back on, so the pages and the staff
  // commands are turned off.
  if (f.lstPositions->count() == 0) {
    f.tabPositions->setEnabled(false);
    f.cmdStaff->setEnabled(false);
    f.cmdPreceptor->setEnabled(false);
    AssignStaff1->setEnabled(false);
    popAssignStaff->setEnabled(false);
    return;
  }
  // No new position after all: the one shown stays, locked again.
  SavedProfile.reset();
  // LoadPosition can fail, for the lock was released above. The IEN is then cleared, so that no
  // later command works on a position this window does not hold.
  if (held && !LoadPosition()) {
    Profile.PositionIEN.clear();
    f.tabPositions->setEnabled(false);
  }
}

// --- Renaming -----------------------------------------------------------------------------------

void TfrmAssigned::PositionNameLeft() {
  // Undo is about to throw the name away, so the user is not asked about it.
  if (QApplication::focusWidget() == ui_->cmdUndo) return;
  // RenamePosition resets Modified on every way out, so a name already dealt with does not bring
  // up its questions again when the focus moves.
  if (!ui_->txtPosition->Modified) return;
  // Read before RenamePosition, whose message boxes take the focus themselves.
  QWidget* towards = QApplication::focusWidget();
  const bool renamed = RenamePosition();
  // The name is handled before anything else: Save (once the name was taken) or Close go on,
  // any other field waits.
  if (towards == ui_->cmdSave && renamed)
    SaveClick();
  else if (towards == ui_->cmdClose)
    close();
  else
    ui_->txtPosition->setFocus(Qt::OtherFocusReason);
}

// Returns true only when the new name was confirmed and queued; the server gets it with the next
// Save. Each refusal puts the entry text back, and after a bad length or a name in use the focus
// returns to the field as well.
bool TfrmAssigned::RenamePosition() {
  TFMEdit& field = *ui_->txtPosition;
  const QString text = field.text().toUpper();
  // Setting the text alone is not enough: with Modified still set, leaving the field again would
  // repeat the question.
  auto putBack = [&field](const QString& shown) {
    field.setText(shown);
    field.Modified = false;
  };
  if (!mainwin::CheckFieldLength(text, 3, 30)) {
    putBack(field.EntryText());
    field.setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (mainwin::GlobalNode(broker_, NameReference(text, Profile.TeamIEN)) !=
      QLatin1String("{{0}}")) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("This name is already in use for this team.\r"
                                  "Please enter a different name."),
                   ui::Button::Ok);
    putBack(field.EntryText());
    field.setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Only Yes goes on; closing the box counts as Cancel.
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to change the name of the ") + text +
                         QStringLiteral(" position.\rDo you want to do this?"),
                     ui::Button::Yes | ui::Button::Cancel) != ui::Button::Yes) {
    putBack(field.EntryText());
    return false;
  }
  field.setText(text);
  // The internal value is put in place before the change is registered, as for the other controls
  // here.
  field.InternalValue = text;
  SetHeader(4, text);
  flrPositions->RegisterChange(&field);
  field.Modified = false;
  FieldQueued();
  return true;
}

// --- Field rules --------------------------------------------------------------------------------

void TfrmAssigned::AnyTextChanged(const QString& text) {
  // Once Save is enabled there is nothing left to do here. Emptying a field does not turn Save off
  // either; SaveClick catches a required field that was emptied.
  if (filling_ || text.isEmpty() || ui_->cmdSave->isEnabled()) return;
  ui_->cmdSave->setEnabled(RequiredFieldsFilled());
  ui_->cmdUndo->setEnabled(true);
}

// Undo is offered as soon as something is queued, but Save only when the required fields are
// filled as well.
void TfrmAssigned::FieldQueued() {
  ui_->cmdSave->setEnabled(RequiredFieldsFilled());
  ui_->cmdUndo->setEnabled(true);
}

// Only an entry that was really queued touches the buttons; any other outcome leaves Save and Undo
// as they were.
void TfrmAssigned::EditLeft(TFMEdit& edit) {
  if (QueueEdit(edit, *flrPositions, &edit == ui_->txtAllowed, [] {
        ui::MessageDlg(ui::MsgKind::Information,
                       QStringLiteral("Entry was not validated by Data Dictionary"),
                       ui::Button::Ok);
      }) == EditOutcome::Queued)
    FieldQueued();
}

void TfrmAssigned::DescriptionLeft() {
  if (QueueMemo(*ui_->txtDescription, *flrPositions)) FieldQueued();
}

void TfrmAssigned::RoleChosen() {
  TFMComboBox& role = *ui_->cboRole;
  const TFMRecordPtr record = role.SelectedRecord();
  // With no record selected an empty value is registered, so an earlier role does not stay queued.
  role.InternalValue = record ? record->IEN : QString();
  flrPositions->RegisterChange(&role);
  // Takes away the colour that marked the role as a missing required field.
  SetFieldColours(role, Qt::white);
  FieldQueued();
}

void TfrmAssigned::LookupComboLeft(TFMComboBoxLookUp& combo) {
  if (QueueLookup(combo, *flrPositions)) FieldQueued();
}

// Any click enables Save without looking at the required fields, since SaveClick checks them
// itself. The preceptor box also rules other controls: ticking it disables the four preceptor
// notification boxes and the Preceptor button, and unticking it enables the boxes again.
void TfrmAssigned::CheckBoxClicked(TFMCheckBox& box) {
  Ui::TfrmAssigned& f = *ui_;
  QueueCheckBox(box, *flrPositions);
  ui_->cmdSave->setEnabled(true);
  ui_->cmdUndo->setEnabled(true);
  if (&box != f.chkPreceptor) return;
  const bool canPrecept = box.isChecked();
  for (TFMCheckBox* b :
       {f.chkPreceptorDeath, f.chkPreceptorInpatient, f.chkPreceptorConsult, f.chkPreceptorTeam})
    b->setEnabled(!canPrecept);
  // When the box is unticked, the Preceptor button comes back only if Staff is enabled. For a new
  // position both were turned off, so it stays off.
  if (canPrecept)
    f.cmdPreceptor->setEnabled(false);
  else if (f.cmdStaff->isEnabled())
    f.cmdPreceptor->setEnabled(true);
}

// `group` is the index into the list below, 0 for death to 3 for team messages. It is not checked,
// so the caller must keep to 0 to 3.
void TfrmAssigned::NotificationChosen(int group) {
  Ui::TfrmAssigned& f = *ui_;
  TFMRadioGroup* g = std::array<TFMRadioGroup*, 4>{f.grpDeathMsg, f.grpPatientMsg, f.grpConsultMsg,
                                                   f.grpTeamMsg}[group];
  // The item index picks the internal code; an index without a code gives an empty value.
  g->InternalValue = g->FMInternalCodes().value(g->itemIndex());
  flrPositions->RegisterChange(g);
  f.cmdSave->setEnabled(true);
  f.cmdUndo->setEnabled(true);
}

// Does for the field that still has the focus what leaving it would have done. A shortcut can
// press Save without moving the focus, and the last edit would then be missing from the queue.
void TfrmAssigned::LeaveFocusedField() {
  QWidget* focused = QApplication::focusWidget();
  Ui::TfrmAssigned& f = *ui_;
  // The focus may sit in a child, such as the line edit of a combo box, so ancestors count too.
  // With no focused widget nothing matches.
  auto inside = [focused](QWidget* w) {
    return focused && (focused == w || w->isAncestorOf(focused));
  };
  if (inside(f.txtPosition)) {
    // The result is not needed: a refused or cancelled rename has put the old name back, and
    // SaveClick goes on with that.
    if (f.txtPosition->Modified) RenamePosition();
  } else if (inside(f.txtBeeper)) {
    EditLeft(*f.txtBeeper);
  } else if (inside(f.txtAllowed)) {
    EditLeft(*f.txtAllowed);
  } else if (inside(f.txtDescription)) {
    DescriptionLeft();
  } else {
    for (TFMComboBoxLookUp* combo : {f.cboClinic, f.cboUserClass})
      if (inside(combo)) LookupComboLeft(*combo);
  }
}

// --- Required fields ----------------------------------------------------------------------------

namespace {

// The one list behind both the marking and the quiet check, so the state of Save and the warning
// go by the same fields. It reads the shown text, not the internal value.
QList<RequiredField> RequiredFields(Ui::TfrmAssigned& f) {
  QList<RequiredField> out = {
      {f.txtPosition, f.txtPosition->text(), f.txtPosition->FMDisplayName()},
      {f.cboRole, f.cboRole->currentText(), f.cboRole->FMDisplayName()}};
  // The user class is required only when its control says so; name and role are always in the
  // list.
  if (f.cboUserClass->FMRequired)
    out.append({f.cboUserClass, f.cboUserClass->currentText(), f.cboUserClass->FMDisplayName()});
  return out;
}

}  // namespace

// True means that something is missing, the opposite sense of RequiredFieldsFilled.
bool TfrmAssigned::RequiredFieldsMessage(QString& message) {
  return MarkEmptyFields(RequiredFields(*ui_), QStringLiteral("The followign fields are required:"),
                         message);
}

// Builds no message, so it suits the calls made on each edit.
bool TfrmAssigned::RequiredFieldsFilled() const {
  return AllFilled(RequiredFields(*ui_));
}

void TfrmAssigned::RestoreColours() {
  Ui::TfrmAssigned& f = *ui_;
  for (QWidget* w : std::initializer_list<QWidget*>{f.txtPosition, f.txtBeeper, f.txtAllowed,
                                                    f.cboRole, f.cboClinic})
    SetFieldColours(*w, Qt::white);
  if (SiteUserClasses()) SetFieldColours(*f.cboUserClass, Qt::white);
}

// --- Saving -------------------------------------------------------------------------------------

bool TfrmAssigned::SaveClick() {
  Ui::TfrmAssigned& f = *ui_;
  f.tabPositions->setCurrentWidget(f.tabGeneral);
  // Comes before the checks, because it may still change a required field or queue the only change
  // there is.
  LeaveFocusedField();
  QString message;
  if (RequiredFieldsMessage(message)) {
    ui::MessageDlg(ui::MsgKind::Warning, message, ui::Button::Ok | ui::Button::Help, kHelp);
    // Save comes back with the next edit that queues something or fills the missing field.
    f.cmdSave->setEnabled(false);
    return false;
  }
  // Nothing queued counts as saved, so callers that save before moving on are not held back.
  if (!flrPositions->HasChanges()) return true;
  const bool created = CreatePending;
  // A refused filing keeps its queued lines, the team among them; it is queued once.
  bool teamQueued = false;
  for (const auto& fda : flrPositions->QueuedFDA())
    teamQueued = teamQueued || fda->FieldNumber == position::kTeam;
  // The team is not tied to a control of this window, so its line is added by hand, and only for a
  // new record.
  if (created && !teamQueued)
    flrPositions->AddFDA(position::kFile, kNew, position::kTeam, Profile.TeamIEN);
  if (!session::UpdateKeepingChanges(*flrPositions)) {
    if (!flrPositions->Errors().empty()) flrPositions->ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Position was not saved!"), ui::Button::Ok);
    return false;
  }
  session::StatusMessage(QStringLiteral(" Position Saved."), false);
  if (created) {
    // Asks for the IEN the server gave the "+1" record, cut to the length TProfile holds. Without
    // one the save counts as failed and CreatePending stays set.
    const QString ien =
        flrPositions->NewIEN(QStringLiteral("+1,")).left(30).left(TProfile::kIENLength);
    if (ien.isEmpty()) {
      ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Position was not saved!"),
                     ui::Button::Ok);
      return false;
    }
    flrPositions->Clear();
    // The real IEN must be in the profile before ShowSavedPosition, which finds the list row by it
    // and loads the record.
    Profile.PositionIEN = ien;
    getPositions->SetControlsIENS(ien);
    CreatePending = false;
    ShowSavedPosition();
    // Only now can the first history entry be filed, because it names the position's IEN as its
    // owner.
    AskActivationDate();
    return true;
  }
  ShowSavedPosition();
  return true;
}

// Used when the first history entry was refused. The position itself is already filed, so Save and
// Undo are turned off and the user goes on with the status date alone.
void TfrmAssigned::OfferFirstEntry() {
  // The entry stays staged on the History page for the user to date and file.
  Ui::TfrmAssigned& f = *ui_;
  f.tabPositions->setEnabled(true);
  f.tabHistory->setEnabled(true);
  f.tabPositions->setCurrentWidget(f.tabHistory);
  f.cmdStatusCancel->setEnabled(true);
  f.txtStatusDate->setFocus(Qt::OtherFocusReason);
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
}

// Files the first history entry of a position that was just created. Cancelling the dialog leaves
// the position filed without an entry. A date the server refuses, or a failed filing, ends in
// OfferFirstEntry so the user can finish on the History page.
void TfrmAssigned::AskActivationDate() {
  Ui::TfrmAssigned& f = *ui_;
  mainwin::TfrmEnterDate& dialog = *mainwin::TfrmEnterDate::Instance();
  // The dialog is a shared instance, so its own caption is put back, before the cancel is looked
  // at.
  const QString caption = dialog.windowTitle();
  dialog.setWindowTitle(QStringLiteral("Enter Position Activation Date:"));
  const bool dated = ui::Exec(dialog) == QDialog::Accepted;
  dialog.setWindowTitle(caption);
  if (!dated) return;
  const QString date = dialog.SelectedFMDate;
  QString message;
  // Staged before the server is asked, so that after a refusal the entry is already on the History
  // page.
  history_->StageFirstEntry(session::FMDateToDate(date), kFirstReason, true);
  if (!mainwin::NewHistoryOK(broker_, dd_numbers::position_history::kFile, Profile.PositionIEN,
                             date, message)) {
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Team not active on selected date."),
                   ui::Button::Ok);
    // cmdStatusOkClick files nothing while this value is empty, so the refused date cannot go
    // through unless a date is set again.
    f.txtHistoryDate->InternalValue.clear();
    OfferFirstEntry();
    return;
  }
  f.txtHistoryDate->InternalValue = date;
  // Emptied first, so that the filing holds just the owner line and the three controls registered
  // below.
  flrHistory->Clear();
  // The owner line ties the new entry to the position; status, date and reason come from the
  // controls.
  flrHistory->AddFDA(dd_numbers::position_history::kFile, kNew, dd_numbers::status_history::kOwner,
                     Profile.PositionIEN);
  for (TFMDataControl* control :
       std::initializer_list<TFMDataControl*>{f.cboStatus, f.txtHistoryDate, f.cboReasons})
    flrHistory->RegisterChange(control);
  if (!session::UpdateKeepingChanges(*flrHistory)) {
    if (!flrHistory->Errors().empty()) flrHistory->ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Status was not updated!"), ui::Button::Ok);
    // Stages the same entry again with the picked date, so the user does not have to enter it
    // anew.
    history_->StageFirstEntry(session::FMDateToDate(date), kFirstReason, true);
    OfferFirstEntry();
    return;
  }
  session::StatusMessage(QStringLiteral("Position History Saved"), false);
  flrHistory->Clear();
  history_->Adding = false;
  f.tabHistory->setEnabled(true);
  LoadPositionHistory();
  RefreshCurrentDates();
  // Active from its first entry on, the position joins the list.
  ListPositions();
  // The list was rebuilt, so the row is looked up again by IEN.
  f.lstPositions->setCurrentRow(ListedRow(Profile.PositionIEN));
  const bool listed = f.lstPositions->count() > 0;
  RemovePosition1->setEnabled(DeleteKey() && listed);
  SetStaffCommandsEnabled(listed);
}

// Brings the window back to its resting state after a save. Profile.PositionIEN must already hold
// the filed IEN. The list is rebuilt first, since a new name changes it, and then the record is
// read again.
void TfrmAssigned::ShowSavedPosition() {
  Ui::TfrmAssigned& f = *ui_;
  ListPositions();
  f.lstPositions->setCurrentRow(ListedRow(Profile.PositionIEN));
  LoadPosition();
  AllowNew(true);
  for (QAction* action : {ExternalPosition1, popExternal}) action->setEnabled(true);
  history_->Adding = false;
  history_->Inactivating = false;
  history_->SetButtons(true, false, false);
  f.cmdSave->setText(kSaveCaption);
  const bool listed = f.lstPositions->count() > 0;
  RemovePosition1->setEnabled(DeleteKey() && listed && PositionFiled());
  SetStaffCommandsEnabled(listed);
  // Emptied after the reload, so the window starts again with no pending change.
  flrPositions->Clear();
  f.tabHistory->setEnabled(true);
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
}

// Gives up a new position without asking the server for anything, since nothing was filed under
// "+1". Unlike UndoClick it loads no other position: the profile is left without an IEN and the
// controls empty.
void TfrmAssigned::DropNewPosition() {
  flrPositions->Clear();
  flrHistory->Clear();
  CreatePending = false;
  history_->Adding = false;
  SavedProfile.reset();
  Profile.PositionIEN.clear();
  ClearPositionControls();
  SetHeader(4, QString());
  ui_->cmdSave->setText(kSaveCaption);
  AllowNew(true);
  for (QAction* action : {ExternalPosition1, popExternal}) action->setEnabled(true);
}

// --- Undo ---------------------------------------------------------------------------------------

void TfrmAssigned::UndoClick() {
  Ui::TfrmAssigned& f = *ui_;
  // Queued lines go first, so none of them can be filed for the position loaded below. What is
  // shown next is the same position if it was filed, otherwise the one from before New, otherwise
  // the first in the list, otherwise nothing.
  flrPositions->Clear();
  flrHistory->Clear();
  flrStaff->Clear();
  CreatePending = false;
  history_->Adding = false;
  bool loaded = false;
  if (Profile.PositionIEN != kNew) {
    // The position shown, read and locked again.
    loaded = LoadPosition();
  } else if (SavedProfile && !SavedProfile->PositionIEN.isEmpty() &&
             SavedProfile->PositionIEN != kNew) {
    Profile = *SavedProfile;
    loaded = LoadPosition();
  }
  // The saved profile serves one Undo only; a later one must not jump back to it.
  SavedProfile.reset();
  if (!loaded) {
    Profile.PositionIEN.clear();
    ClearPositionControls();
    if (f.lstPositions->count() > 0) {
      f.lstPositions->setCurrentRow(0);
      Profile.PositionIEN = PositionIENOf(f.lstPositions->item(0)->text());
      // Without a successful load the IEN is not kept, so the window does not claim a position it
      // failed to read.
      if (!LoadPosition()) Profile.PositionIEN.clear();
    }
  }
  f.tabHistory->setEnabled(true);
  RestoreColours();
  f.cmdSave->setText(kSaveCaption);
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
  history_->SetButtons(true, false, false);
  AllowNew(true);
  for (QAction* action : {ExternalPosition1, popExternal}) action->setEnabled(true);
  const bool listed = f.lstPositions->count() > 0;
  RemovePosition1->setEnabled(DeleteKey() && listed && PositionFiled());
  SetStaffCommandsEnabled(listed);
  if (!listed) f.cmdPreceptor->setEnabled(false);
  // The preceptor rules of the position shown decide the Preceptor button.
  if (listed && PositionFiled()) {
    // Runs last, because the lines above set the staff buttons by the list alone.
    ApplySettingsRules();
    RefreshStaffHeader();
  }
}

// --- Remove Position ----------------------------------------------------------------------------

void TfrmAssigned::RemovePositionClick() {
  Ui::TfrmAssigned& f = *ui_;
  if (!PositionFiled() || !DeleteKey()) return;
  // A copy, because loading the next position comes before the closing message, which must still
  // name the deleted one.
  const QString name = Profile.PositionName.left(30);
  const RemoveSteps steps{mainwin::kDeletePosition,
                          QStringLiteral("^SCTM(404.57,"),
                          ui::MsgKind::Warning,
                          QStringLiteral("This position cannot be deleted."),
                          QStringLiteral(" position.\rDo you want to do this?"),
                          QStringLiteral("Unable to delete position."),
                          ui::Button::Ok,
                          kHelp};
  // Up to here the window is unchanged, so a refusal or a No leaves the position shown and locked.
  if (!ConfirmAndDelete(broker_, steps, Profile.PositionIEN, name)) return;
  // Released while the profile still holds the IEN, which is cleared a few lines below.
  UnlockPosition();
  flrPositions->Clear();
  SetHeader(4, QString());
  SetHeader(6, QString());
  Profile.PositionIEN.clear();
  ListPositions();
  if (f.lstPositions->count() == 0) {
    ClearPositionControls();
    f.tabPositions->setEnabled(false);
  } else {
    f.lstPositions->setCurrentRow(0);
    // The list keeps no separate key here; the IEN is taken from the row's text.
    Profile.PositionIEN = PositionIENOf(f.lstPositions->item(0)->text());
    if (!LoadPosition()) Profile.PositionIEN.clear();
  }
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
  session::StatusMessage(name + QStringLiteral(" was deleted."), false);
}

// --- Staff and preceptors -----------------------------------------------------------------------

void TfrmAssigned::StaffClick(int mode) {
  // The staff window works with the filed position, so pending edits are saved or dropped first.
  if (!mainwin::MayLeaveChanges(*flrPositions, [this] { return SaveClick(); })) return;
  OpenStaffWindow(mode);
}

void TfrmAssigned::OpenStaffWindow(int mode) {
  Ui::TfrmAssigned& f = *ui_;
  if (!PositionFiled()) return;
  // Both buttons stay off after the staff window has opened; they are turned on again here only
  // when opening failed.
  f.cmdStaff->setEnabled(false);
  f.cmdPreceptor->setEnabled(false);
  // A copy, so the settings meant for the staff window do not end up in this window's profile.
  TProfile profile = Profile;
  // The user class travels as internal value and text in one string, such as 7^NURSE. Where the
  // site has no user classes, "-1" is sent instead.
  profile.UserClass = SiteUserClasses() ? f.cboUserClass->InternalValue + QLatin1Char('^') +
                                              f.cboUserClass->currentText()
                                        : QStringLiteral("-1");
  // Section 4 of the header is where SetHeader puts the position's name.
  if (profile.PositionName.isEmpty()) profile.PositionName = HeaderSection(4).left(30);
  profile.CallerWindow = this;
  profile.StaffMode = quint8(mode);
  profile.CanDelete = DeleteKey() ? 1 : 0;
  if (!OpenStaffAssignment(main_, profile, StaffWindowKind::FromPosition)) {
    f.cmdStaff->setEnabled(true);
    // Enabling Preceptor outright would be wrong for some positions, so the settings rules decide
    // it.
    ApplySettingsRules();
    RefreshStaffHeader();
  }
}

}  // namespace zepa::setup
