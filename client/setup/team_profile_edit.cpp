// The team window's editing: a new team and its name, renaming, the field rules, the required
// fields, both Save commands, Undo, Open, New and Remove Team.
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QTimer>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/validator.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/limits/field_checks.h"
#include "client/mainwin/main/main_window.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/sc_user.h"
#include "client/session/shell.h"
#include "client/setup/field_queue.h"
#include "client/setup/remove_entry.h"
#include "client/setup/required_fields.h"
#include "client/setup/status_history.h"
#include "client/setup/team_profile.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"
#include "ui_team_profile.h"

namespace zepa::setup {

namespace {

namespace team = dd_numbers::team;

constexpr int kHelp = 80000;
// The IEN in Profile.TeamIEN until the server gives the team a number. With a comma behind it, it
// is the record address "+1," that the validator and NewIEN are given.
const QString kNew = QStringLiteral("+1");
const QString kActivationReason = QStringLiteral("NEW TEAM");  // a new team's first entry
const QString kSaveCaption = QStringLiteral("Sa&ve");
const QString kSaveNewCaption = QStringLiteral("Sa&ve...");

// A refusal's text followed by the server's reason, when it gave one.
QString WithReason(const QString& text, const TFMAccess& component) {
  const QString reason = component.ErrorText();
  return reason.isEmpty() ? text : text + QLatin1Char('\r') + reason;
}

}  // namespace

// --- A new team ---------------------------------------------------------------------------------

bool TfrmTeamProfile::AcceptNewTeamName(const QString& name) {
  if (name.size() < 3) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("The team name must be greater\rthan three characters!"),
                   ui::Button::Ok);
    return false;
  }
  // There is no record to check against yet, so the name is validated under the placeholder
  // address.
  ValTeam->Setup(team::kFile, QStringLiteral("+1,"), team::kName, name);
  if (!ValTeam->Validate()) {
    ui::MessageDlg(ui::MsgKind::Information,
                   WithReason(QStringLiteral("Team name could not be validated!"), *ValTeam),
                   ui::Button::Ok | ui::Button::Help, kHelp);
    return false;
  }
  PrepareNewTeam(name);
  // Both Save commands read this flag to learn that the update creates a record and that
  // TakeNewTeamNumber must follow it. Undo and ShowFiledTeam clear it too, so a dropped or filed
  // team is not numbered twice.
  CreatePending = true;
  return true;
}

// Empties the window and both filers first, then switches Profile and the controls to "+1", and
// only then queues the name and the defaults. Queued any earlier, those changes would be cleared
// again or belong to the team shown before.
void TfrmTeamProfile::PrepareNewTeam(const QString& name) {
  Ui::TfrmTeamProfile& f = *ui_;
  f.tabTeam->setCurrentWidget(f.tabGeneral);
  // While this is set, AnyTextChanged ignores the texts that clearing and filling produce, so they
  // do not switch Save and Undo on.
  filling_ = true;
  getTeamData->ClearControls();
  getHistory->ClearControls();
  flrTeamData->Clear();
  flrTHistory->Clear();
  // Both buttons stay off until ShowFiledTeam or Undo puts a filed team in the window.
  f.cmdPositions->setEnabled(false);
  f.cmdAutoLinks->setEnabled(false);
  f.lstStatus->clear();
  history_->Lines.clear();
  f.txtTeamName->setText(name);
  filling_ = false;
  Profile.TeamName = name;
  Profile.TeamIEN = kNew;
  getTeamData->SetControlsIENS(kNew);
  // The name came from a dialog, not from typing in this field, so its internal value is set and
  // registered by hand.
  f.txtTeamName->InternalValue = name;
  flrTeamData->RegisterChange(f.txtTeamName);
  IsNewTeam = true;
  UpdateNavigation();
  if (main_.PrimaryCareDefault()) {
    // findText gives -1 when the list has no such purpose. The combo box then stays empty, and the
    // required field check further down catches it.
    const int purpose = f.cboPurpose->findText(QStringLiteral("PRIMARY CARE"), Qt::MatchExactly);
    if (purpose >= 0) {
      f.cboPurpose->setCurrentIndex(purpose);
      PurposeChosen();
    }
    f.chkCare->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly; without it the tick
    // would show but not be queued.
    CheckBoxClicked(*f.chkCare);
  }
  const QString institution = main_.CurrentUser().DefaultInstitution();
  if (!institution.isEmpty()) {
    f.cboInstitution->setEditText(institution);
    // The list is loaded for the text just put in, and only an exact match is selected. Without
    // one the text stays in the box, but nothing is queued for it.
    f.cboInstitution->LoadList();
    const int item = f.cboInstitution->findText(institution, Qt::MatchExactly);
    if (item >= 0) {
      f.cboInstitution->setCurrentIndex(item);
      // Code made this choice, not the user, so the box is marked as changed and then treated as
      // if the focus had just left it.
      f.cboInstitution->Modified = true;
      LookupComboLeft(*f.cboInstitution);
    }
  }
  QString message;
  // The text is dropped here; the call is made for the marks it puts on the fields that are still
  // empty.
  RequiredFieldsMessage(message);
  // Must come after the clearing above, which would wipe the staged entry. Today is only a
  // proposal: cmdSaveClick asks for the real activation date.
  history_->StageFirstEntry(QDate::currentDate(), kActivationReason, false);
  SetHeader(Profile.TeamName);
  f.txtPhone->setFocus(Qt::OtherFocusReason);
  f.cmdUndo->setEnabled(true);
  f.cmdSave->setText(kSaveNewCaption);
}

// For a team that is filed but has no activation entry. It stages the entry again, so that Ok on
// the History page can file it under the real number. Call it after ShowFiledTeam, which resets
// Adding and reloads the list and would undo the staging.
void TfrmTeamProfile::OfferActivationEntry(const QDate& date) {
  history_->StageFirstEntry(date, kActivationReason, false);
  ui_->tabHistory->setEnabled(true);
  ui_->cmdStatusCancel->setEnabled(true);
  session::StatusMessage(
      QStringLiteral("The team has no activation entry yet: file it on the History page."), true);
}

// --- Renaming -----------------------------------------------------------------------------------

void TfrmTeamProfile::TeamNameLeft() {
  TFMEdit& name = *ui_->txtTeamName;
  // The focus has already moved, so this is the widget the user went to. It is read before
  // RenameTeam, whose message boxes move the focus again.
  QWidget* towards = QApplication::focusWidget();
  // Undo throws the typed name away, so asking about it first would be pointless.
  if (towards == ui_->cmdUndo || !name.Modified) return;
  const bool renamed = RenameTeam();
  // The name is handled first: Save or Close go on once it was taken, else the name waits.
  if (towards != ui_->cmdSave && towards != ui_->cmdClose) return;
  if (!renamed)
    name.setFocus(Qt::OtherFocusReason);
  else if (towards == ui_->cmdSave)
    SaveMenuClick();
  else
    close();
}

// A name passes three gates: length, validator and the user's Yes. Each refusal puts an earlier
// text back and clears Modified, so leaving the field again does not repeat the question. Profile,
// header and filer are touched only after the last gate, and only then is the result true.
bool TfrmTeamProfile::RenameTeam() {
  TFMEdit& field = *ui_->txtTeamName;
  const QString text = field.text();
  auto putBack = [&field](const QString& shown) {
    field.setText(shown);
    field.Modified = false;
  };
  if (!mainwin::CheckFieldLength(text, 3, 30)) {
    putBack(field.EntryText());
    field.setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Team 57 is checked as "57,", a team not filed yet as "+1,".
  ValTeam->Setup(team::kFile, Profile.TeamIEN + QLatin1Char(','), team::kName, text);
  if (!ValTeam->Validate()) {
    putBack(Profile.TeamName);
    ui::MessageDlg(ui::MsgKind::Warning,
                   WithReason(QStringLiteral("The new team name could not be validated"), *ValTeam),
                   ui::Button::Ok);
    return false;
  }
  const ui::Button answer =
      ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to change the name of the ") + Profile.TeamName +
                         QStringLiteral(" Team!\rDo you want to do this?"),
                     ui::Button::Yes | ui::Button::Cancel | ui::Button::Help, kHelp);
  if (answer != ui::Button::Yes) {
    putBack(field.EntryText());
    return false;
  }
  field.InternalValue = text;
  Profile.TeamName = text;
  SetHeader(text);
  // PrepareNewTeam has registered the name field of a new team already; a filed team queues the
  // change here.
  if (!IsNewTeam) {
    flrTeamData->RegisterChange(&field);
    FieldQueued();
  }
  field.Modified = false;
  return true;
}

// --- Field rules --------------------------------------------------------------------------------

void TfrmTeamProfile::AnyTextChanged(const QString& text) {
  // Once Save is on, further typing changes nothing here, and emptying a field does not switch it
  // off. SaveStart therefore checks the required fields again.
  if (filling_ || text.isEmpty() || ui_->cmdSave->isEnabled()) return;
  ui_->cmdSave->setEnabled(RequiredFieldsFilled());
  ui_->cmdUndo->setEnabled(true);
}

// Runs after a change was queued. Undo comes on in every case, Save only when no required field is
// empty.
void TfrmTeamProfile::FieldQueued() {
  ui_->cmdSave->setEnabled(RequiredFieldsFilled());
  ui_->cmdUndo->setEnabled(true);
}

void TfrmTeamProfile::EditLeft(TFMEdit& edit) {
  // The callback shows the validator's errors, if it has any, while QueueEdit is still handling
  // the text.
  const EditOutcome outcome = QueueEdit(edit, *flrTeamData, &edit == ui_->txtAllowed, [this] {
    if (!ValTeam->Errors().empty()) ValTeam->ShowErrors();
  });
  if (outcome == EditOutcome::Queued) FieldQueued();
  if (outcome == EditOutcome::Refused) {
    // Remembered so that RefusedTextPending can tell that a text on screen was not queued.
    refusedEdit_ = &edit;
    // Back to the refused text once the focus change that left it is over.
    QTimer::singleShot(0, &edit, [&edit] { edit.setFocus(Qt::OtherFocusReason); });
  } else if (refusedEdit_ == &edit) {
    // Only the refused field itself lifts the mark. Leaving another field with a good value keeps
    // it.
    refusedEdit_ = nullptr;
  }
}

bool TfrmTeamProfile::RefusedTextPending() const {
  return refusedEdit_ != nullptr;
}

void TfrmTeamProfile::DescriptionLeft() {
  if (QueueMemo(*ui_->txtDescription, *flrTeamData)) FieldQueued();
}

void TfrmTeamProfile::PurposeChosen() {
  TFMComboBox& purpose = *ui_->cboPurpose;
  const TFMRecordPtr record = purpose.SelectedRecord();
  // Without a selected record the internal value becomes empty, and that empty value is registered
  // like a chosen one.
  purpose.InternalValue = record ? record->IEN : QString();
  flrTeamData->RegisterChange(&purpose);
  FieldQueued();
}

void TfrmTeamProfile::LookupComboLeft(TFMComboBoxLookUp& combo) {
  if (QueueLookup(combo, *flrTeamData)) FieldQueued();
}

void TfrmTeamProfile::CheckBoxClicked(TFMCheckBox& box) {
  QueueCheckBox(box, *flrTeamData);
  FieldQueued();
}

// Gives each box without a stored value its unchecked value and queues it, so that the next update
// files a definite answer. FieldQueued is not called, so merely showing the settings does not
// switch Save on.
void TfrmTeamProfile::SettingsShown() {
  Ui::TfrmTeamProfile& f = *ui_;
  for (TFMCheckBox* box :
       {f.chkCare, f.chkClosed, f.chkAutoAssign, f.chkAutoDischarge, f.chkRestrict}) {
    if (!box->InternalValue.isEmpty()) continue;
    box->setChecked(false);
    box->InternalValue = box->FMValueUnchecked;
    flrTeamData->RegisterChange(box);
  }
}

// Handles the field that has the focus as if it had been left, because a menu command or shortcut
// can save without moving the focus. The purpose and the check boxes are absent here because they
// queue their value as soon as it is chosen.
void TfrmTeamProfile::LeaveFocusedField() {
  QWidget* focused = QApplication::focusWidget();
  Ui::TfrmTeamProfile& f = *ui_;
  // A child widget with the focus counts as its field, since a control can be made of several
  // widgets.
  auto inside = [focused](QWidget* w) {
    return focused && (focused == w || w->isAncestorOf(focused));
  };
  if (inside(f.txtTeamName)) {
    if (f.txtTeamName->Modified) RenameTeam();
  } else if (inside(f.txtPhone)) {
    EditLeft(*f.txtPhone);
  } else if (inside(f.txtAllowed)) {
    EditLeft(*f.txtAllowed);
  } else if (inside(f.txtDescription)) {
    DescriptionLeft();
  } else {
    for (TFMComboBoxLookUp* combo : {f.cboService, f.cboInstitution, f.cboDevice})
      if (inside(combo)) LookupComboLeft(*combo);
  }
}

// --- Required fields ----------------------------------------------------------------------------

namespace {

// The required edits and combo boxes of the window with the text each shows.
template <class Form>
QList<RequiredField> RequiredFields(Form& f) {
  // The visible text is what counts as filled, not the internal value.
  return {{f.txtTeamName, f.txtTeamName->text(), f.txtTeamName->FMDisplayName()},
          {f.cboPurpose, f.cboPurpose->currentText(), f.cboPurpose->FMDisplayName()},
          {f.cboService, f.cboService->currentText(), f.cboService->FMDisplayName()},
          {f.cboInstitution, f.cboInstitution->currentText(), f.cboInstitution->FMDisplayName()}};
}

}  // namespace

// True means that at least one required field is empty and message names what is missing; false
// means the save may go on.
bool TfrmTeamProfile::RequiredFieldsMessage(QString& message) {
  return MarkEmptyFields(RequiredFields(*ui_), QStringLiteral("The following fields are required:"),
                         message);
}

bool TfrmTeamProfile::RequiredFieldsFilled() const {
  return AllFilled(RequiredFields(*ui_));
}

void TfrmTeamProfile::RestoreColours() {
  Ui::TfrmTeamProfile& f = *ui_;
  for (QWidget* w :
       std::initializer_list<QWidget*>{f.txtTeamName, f.txtPhone, f.txtAllowed, f.cboPurpose,
                                       f.cboService, f.cboInstitution, f.cboDevice})
    SetFieldColours(*w, Qt::white);
}

// --- Saving -------------------------------------------------------------------------------------

bool TfrmTeamProfile::SaveStart() {
  // Comes before the check so that a text still being typed is queued and counted.
  LeaveFocusedField();
  QString message;
  if (!RequiredFieldsMessage(message)) return true;
  ui::MessageDlg(ui::MsgKind::Warning, message, ui::Button::Ok | ui::Button::Help, kHelp);
  // Typing in a field brings Save back through AnyTextChanged, once all required fields are
  // filled.
  ui_->cmdSave->setEnabled(false);
  return false;
}

// Call only after an update that created the team. It moves the controls and Profile from "+1" to
// the number the server gave, so later reads, locks and history entries address the real record.
// With no number returned it changes nothing and gives false.
bool TfrmTeamProfile::TakeNewTeamNumber() {
  const QString ien = flrTeamData->NewIEN(QStringLiteral("+1,")).left(TProfile::kIENLength);
  if (ien.isEmpty()) return false;
  getTeamData->SetControlsIENS(ien);
  Profile.TeamIEN = ien;
  CreatePending = false;
  IsNewTeam = false;
  UpdateNavigation();
  // For team 57 the node is "^SCTM(404.51,57)". A failed lock is only reported, because the record
  // is already filed and the result must still be true.
  if (!mainwin::LockNode(broker_, QStringLiteral("^SCTM(404.51,") + ien + QLatin1Char(')'),
                         QStringLiteral("1"), QStringLiteral("5")))
    session::StatusMessage(QStringLiteral("This team cannot be locked at this time"), true);
  return true;
}

namespace {

// The constant false lets a Save command report and fail in one return statement.
bool ReportNotUpdated(TFMFiler& filer) {
  if (!filer.Errors().empty()) filer.ShowErrors();
  ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Record was not updated!"),
                 ui::Button::Ok | ui::Button::Help, kHelp);
  return false;
}

}  // namespace

bool TfrmTeamProfile::cmdSaveClick() {
  if (!SaveStart()) return false;
  if (!flrTeamData->HasChanges()) return true;
  // Kept in a local because TakeNewTeamNumber clears CreatePending before the later steps need it.
  const bool created = CreatePending;
  if (!session::UpdateKeepingChanges(*flrTeamData)) return ReportNotUpdated(*flrTeamData);
  session::StatusMessage(
      QStringLiteral(" Changes to ") + Profile.TeamName + QStringLiteral(" saved."), false);
  // A team that existed before needs no activation entry. For a new one this turns true only when
  // the history update succeeds; a cancelled date dialog leaves it false.
  bool activated = !created;
  QDate activation = QDate::currentDate();
  if (created) {
    if (!TakeNewTeamNumber()) return ReportNotUpdated(*flrTeamData);
    mainwin::TfrmEnterDate& dialog = *mainwin::TfrmEnterDate::Instance();
    // The shared dialog keeps its own caption for its other callers.
    const QString caption = dialog.windowTitle();
    dialog.setWindowTitle(QStringLiteral("Enter Team Activation Date:"));
    const bool dated = ui::Exec(dialog) == QDialog::Accepted;
    dialog.setWindowTitle(caption);
    if (dated) {
      activation = session::FMDateToDate(dialog.SelectedFMDate);
      // The label carries the date in the server's form for the filer; activation keeps the same
      // day as a QDate in case it has to be offered again.
      ui_->lblStatusDate->InternalValue = dialog.SelectedFMDate;
      // Ties the history entry to its team, which is why the team must have its number first.
      flrTHistory->AddFDA(dd_numbers::team_history::kFile, kNew, dd_numbers::status_history::kOwner,
                          Profile.TeamIEN);
      for (TFMDataControl* control : std::initializer_list<TFMDataControl*>{
               ui_->cboStatus, ui_->cboReasons, ui_->lblStatusDate})
        flrTHistory->RegisterChange(control);
      activated = session::UpdateKeepingChanges(*flrTHistory);
      if (activated)
        session::StatusMessage(QStringLiteral("  History Saved"), false);
      else
        ui::MessageDlg(ui::MsgKind::Warning,
                       QStringLiteral("Unable to save History entry at this time"),
                       ui::Button::Ok | ui::Button::Help, kHelp);
    }
  }
  // The reload comes first, since it would wipe an entry offered before it.
  ShowFiledTeam();
  if (!activated) OfferActivationEntry(activation);
  return true;
}

// Unlike cmdSaveClick it asks for no activation date and goes on when no field has changed,
// because an entry staged on the History page may still be waiting.
bool TfrmTeamProfile::SaveMenuClick() {
  if (!SaveStart()) return false;
  const bool created = CreatePending;
  if (flrTeamData->HasChanges()) {
    if (!session::UpdateKeepingChanges(*flrTeamData)) return ReportNotUpdated(*flrTeamData);
    session::StatusMessage(
        QStringLiteral(">> Changes to ") + Profile.TeamName + QStringLiteral(" saved."), false);
    if (created && !TakeNewTeamNumber()) return ReportNotUpdated(*flrTeamData);
  }
  // cmdStatusOkClick disables the list when it parks an entry for a team without a number, so a
  // disabled list is the sign of a waiting entry. isEnabledTo leaves out the state of the History
  // page itself, which would otherwise disable the list as well.
  if (!ui_->lstStatus->isEnabledTo(ui_->tabHistory)) {
    // An entry staged on the History page before the team had its number.
    cmdStatusOkClick();
    ui_->lstStatus->setEnabled(true);
  }
  ShowFiledTeam();
  // Checked after the reload, so an empty list means that no entry was filed for the new team.
  if (created && history_->Lines.isEmpty()) OfferActivationEntry(QDate::currentDate());
  return true;
}

void TfrmTeamProfile::ShowFiledTeam() {
  Ui::TfrmTeamProfile& f = *ui_;
  UpdateNavigation();
  f.cmdPositions->setEnabled(true);
  f.cmdAutoLinks->setEnabled(SiteAutoLinks());
  CreatePending = false;
  history_->Adding = false;
  ReadTeam();
  f.tabHistory->setEnabled(true);
  LoadHistoryList();
  f.cmdSave->setText(kSaveCaption);
  // Switched off last, so nothing the reload does can leave Save or Undo on.
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
}

// --- Undo, Open, New ----------------------------------------------------------------------------

void TfrmTeamProfile::UndoClick() {
  // A new team gives way to the profile NewClick saved, a filed team is loaded again. When there
  // is nothing to go back to or the load fails, the IEN is emptied and OpenTeam takes over. The
  // lines at the end run only with a team loaded.
  Ui::TfrmTeamProfile& f = *ui_;
  flrTeamData->Clear();
  flrTHistory->Clear();
  CreatePending = false;
  history_->Adding = false;
  if (Profile.TeamIEN == kNew) {
    if (SavedProfile && !SavedProfile->TeamIEN.isEmpty()) {
      Profile = *SavedProfile;
      SavedProfile.reset();
      if (!LoadTeam()) {
        Profile.TeamIEN.clear();
        OpenTeam(false);
        return;
      }
    } else {
      Profile.TeamIEN.clear();
      OpenTeam(false);
      return;
    }
  } else if (!LoadTeam()) {
    Profile.TeamIEN.clear();
    OpenTeam(false);
    return;
  }
  SetHeader(Profile.TeamName);
  RestoreColours();
  history_->SetButtons(true, false, false);
  f.cmdSave->setText(kSaveCaption);
  f.cmdSave->setEnabled(false);
  f.cmdUndo->setEnabled(false);
  f.cmdPositions->setEnabled(true);
  f.cmdAutoLinks->setEnabled(SiteAutoLinks());
}

void TfrmTeamProfile::OpenClick() {
  // A new team not filed yet is dropped without asking.
  if (Profile.TeamIEN != kNew && !MayLeaveTeam()) return;
  OpenTeam(false);
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  flrTeamData->Clear();
  flrTHistory->Clear();
  ui_->tabTeam->setCurrentWidget(ui_->tabGeneral);
  ui_->txtPhone->setFocus(Qt::OtherFocusReason);
}

void TfrmTeamProfile::NewClick() {
  // A second new team cannot be started while one is still waiting to be filed.
  if (!MayLeaveTeam() || IsNewTeam) return;
  const bool held = TeamFiled();
  if (held) UnlockTeam();
  // Saved before the name is asked, because PrepareNewTeam overwrites Profile. Undo uses the copy
  // to return to this team.
  SavedProfile = Profile;
  ui_->tabTeam->setCurrentWidget(ui_->tabGeneral);
  if (AskNewTeamName(QStringLiteral("New Team Name"), QStringLiteral("Enter name for new team:")))
    return;
  // No new team after all: the team shown stays, locked again.
  SavedProfile.reset();
  if (held && !LoadTeam()) {
    Profile.TeamIEN.clear();
    OpenTeam(false);
  }
}

// --- Remove Team --------------------------------------------------------------------------------

void TfrmTeamProfile::RemoveTeamClick() {
  if (!TeamFiled() || !DeleteKey()) return;
  // Copied because stepping to another team can replace Profile.TeamName, and the closing message
  // must name the deleted one.
  const QString name = Profile.TeamName.left(30);
  const RemoveSteps steps{mainwin::kDeleteTeam,
                          QStringLiteral("^SCTM(404.51,"),
                          ui::MsgKind::Information,
                          QStringLiteral("This team cannot be deleted!"),
                          QStringLiteral(" Team\rDo you want to do this?"),
                          QStringLiteral("There was a problem deleting this team."),
                          ui::Button::Ok | ui::Button::Help,
                          kHelp};
  if (!ConfirmAndDelete(broker_, steps, Profile.TeamIEN, name)) return;
  // Done while Profile.TeamIEN still names the team; the line that empties it must stay below.
  UnlockTeam();
  flrTeamData->Clear();
  history_->ClearControls();
  Profile.TeamIEN.clear();
  // The second direction is tried only when the first finds no team. Both start from the deleted
  // team's name, so the name is emptied only afterwards.
  if (!StepFrom(QStringLiteral("B"), Profile.TeamName) &&
      !StepFrom(QStringLiteral("F"), Profile.TeamName)) {
    // No team is left to show.
    filling_ = true;
    getTeamData->ClearControls();
    filling_ = false;
    ui_->lstStatus->clear();
    history_->Lines.clear();
    Profile.TeamName.clear();
    SetHeader(QStringLiteral("No Selection"));
    OpenTeam(false);
  }
  ui_->cmdSave->setEnabled(false);
  ui_->cmdUndo->setEnabled(false);
  session::StatusMessage(name + QStringLiteral(" was deleted."), false);
}

}  // namespace zepa::setup
