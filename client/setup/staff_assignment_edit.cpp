// The staff window's work: Assign and Inactivate with their default dates, the server's date
// check, the reason, the FTEE field, Save, Cancel and Delete Assignment.
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "client/broker/piece.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_label.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/shell.h"
#include "client/setup/position_setup.h"
#include "client/setup/preceptor_lookup.h"
#include "client/setup/staff_assignment.h"
#include "client/setup/staff_lookup.h"
#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"
#include "common/dd_numbers.h"

#include "ui_staff_assignment.h"

namespace zepa::setup {

namespace {

// Help context of the date change confirmation and of the message about a failed save.
constexpr int kHelp = 80000;
// The longest FTEE text that can be typed; "0.75" just fits.
constexpr int kFTEELength = 4;

}  // namespace

// --- Assign and Inactivate ----------------------------------------------------------------------

void TfrmStaff::AssignClick() {
  // Follows the caption that UpdateAssignButton set, so the click does what the button shows.
  if (cmdAssign->text() == QLatin1String("Inactivate"))
    Inactivate();
  else
    Assign();
}

// Proposes a date from the last entry, or today when the history is empty. With a last entry on
// the 10th, Inactivate proposes the 10th on that same day, the 14th when today is the 15th, and
// the 11th when today is the 8th. Assign proposes the 11th in each of these cases.
QDate TfrmStaff::DefaultAssignmentDate() {
  const QDate today = QDate::currentDate();
  QDate result = today;
  if (!AssignLines.isEmpty()) {
    QDate last = session::FMDateToDate(session::ExternalDateToFM(Piece(AssignLines.last(), 3)));
    // A last date that cannot be read counts as today, so Assign then proposes tomorrow.
    if (!last.isValid()) last = today;
    if (cmdAssign->text() == QLatin1String("Inactivate") && today >= last)
      result = today == last ? today : today.addDays(-1);
    else
      result = last.addDays(1);
  }
  // The field and the stored value are set alike, so DateLeft sees no change and lets the user
  // pass. The proposed date therefore gets its server check in SaveClick.
  txtStaffDT->setDate(result);
  txtStaffDate->InternalValue = session::DateToFM(result);
  return result;
}

// Selects a reason by its exact name and sets the internal value by hand, because a selection made
// in code does not send the combo's activated signal and ReasonChosen does not run. Without a
// selected record the internal value is emptied, so the number of an earlier reason is not filed.
void TfrmStaff::SetReason(const QString& reasonName) {
  const int reason = cboStaffReason->findText(reasonName, Qt::MatchExactly);
  cboStaffReason->setCurrentIndex(reason);
  const TFMRecordPtr record = cboStaffReason->SelectedRecord();
  cboStaffReason->InternalValue = record ? record->IEN : QString();
}

// Lets the user pick a staff member or preceptor and stages a new active entry in the fields.
// Nothing is filed before SaveClick.
void TfrmStaff::Assign() {
  // Off during the lookup and for as long as the entry is staged, so a second one cannot be
  // started over it. A cancelled lookup, CancelClick or a successful save turns it on again.
  cmdAssign->setEnabled(false);
  QString chosenIEN, chosenName;
  bool confirmed = false;
  if (PreceptorMode()) {
    TfrmPreceptLkp lookup(broker_, Profile.PositionIEN, this);
    confirmed = ui::Exec(lookup) == QDialog::Accepted;
    chosenIEN = lookup.SelectedIEN;
    chosenName = lookup.SelectedName;
  } else {
    // One read of the position's zero node serves twice: piece 4 renews the primary care mark in
    // the main window's kind, and piece 3 goes to the lookup.
    const QString node = mainwin::GlobalNode(
        broker_, QStringLiteral("^SCTM(404.57,") + Profile.PositionIEN + QStringLiteral(",0)"));
    if (kind_ == StaffWindowKind::FromMain) Profile.PositionPrimaryCare = Piece(node, 4).left(1);
    TfrmStaffLookUp lookup(broker_, this);
    lookup.UserClass = Profile.UserClass;
    lookup.PositionPC = Piece(node, 3);
    confirmed = ui::Exec(lookup) == QDialog::Accepted;
    chosenIEN = lookup.SelectedIEN;
    chosenName = lookup.SelectedName;
  }
  if (!confirmed) {
    // Nothing chosen: the window is as it was.
    cmdAssign->setEnabled(true);
    return;
  }
  // "+1" is FileMan's placeholder for an entry that has yet to be added; SaveClick files under the
  // same mark.
  GetStaff->PrepareNew(QStringLiteral("+1"));
  FMEdit1->setEnabled(false);
  lblStaffEntry->setText(chosenName);
  lblStaffEntry->InternalValue = chosenIEN;
  // Row 1 with internal value 1 is the active status, and Inactivate uses 0 for both. The two are
  // set together because the row alone does not change the value to be filed.
  cboStaffStatus->setCurrentIndex(1);
  cboStaffStatus->InternalValue = QStringLiteral("1");
  SetReason(PreceptorMode() ? QStringLiteral("ACTIVATE PRECEPTOR LINK")
                            : QStringLiteral("EMPLOYEE ASSIGNED TO POSITION"));
  // Changes left from an opened entry are dropped here. The fields of the new one are registered
  // by SaveClick, not while it is being staged.
  flrStaff->Clear();
  IsNewAssignment = true;
  SelectedAssignmentIndex = -1;
  // Only a staff assignment to a primary care position takes an FTEE.
  FMEdit1->setEnabled(!PreceptorMode() && Profile.PositionPrimaryCare == QLatin1String("1"));
  DefaultAssignmentDate();
  txtStaffDT->setEnabled(true);
  cboStaffReason->setEnabled(true);
  cmdStaffCancel->setEnabled(true);
  cmdStaffOk->setEnabled(true);
  cmdStaffOk->setFocus(Qt::OtherFocusReason);
}

// An inactivation is a new dated entry for the present holder, not a change to the last line, so
// it is staged like an assignment but without a lookup.
void TfrmStaff::Inactivate() {
  cmdAssign->setEnabled(false);
  const QString holder = mainwin::PositionStaffMember(broker_, Profile.PositionIEN, {}, {});
  // The server's answer carries the staff member's number and name in pieces 1 and 2, and the
  // preceptor's in pieces 12 and 13.
  const QString holderIEN = Piece(holder, PreceptorMode() ? 12 : 1);
  const QString holderName = Piece(holder, PreceptorMode() ? 13 : 2);
  if (holderIEN.isEmpty() || holderIEN == QLatin1String("-1") || holderIEN == QLatin1String("0")) {
    // The last entry is not in force yet: there is nobody to inactivate.
    session::StatusMessage(PreceptorMode() ? QStringLiteral("There is no current preceptor.")
                                           : QStringLiteral("There is no current staff member."),
                           true);
    cmdAssign->setEnabled(true);
    return;
  }
  GetStaff->PrepareNew(QStringLiteral("+1"));
  IsNewAssignment = true;
  SelectedAssignmentIndex = -1;
  lblStaffEntry->setText(holderName);
  lblStaffEntry->InternalValue = holderIEN;
  cboStaffStatus->setCurrentIndex(0);
  cboStaffStatus->InternalValue = QStringLiteral("0");
  SetReason(PreceptorMode() ? QStringLiteral("CHANGE PRECEPTOR LINK")
                            : QStringLiteral("EMPLOYEE LEAVES POSITION"));
  // Uses the button's caption, still "Inactivate" at this point, to choose between its date rules.
  DefaultAssignmentDate();
  flrStaff->Clear();
  txtStaffDT->setEnabled(true);
  cboStaffReason->setEnabled(true);
  cmdStaffOk->setEnabled(true);
  cmdStaffCancel->setEnabled(true);
  cmdStaffOk->setFocus(Qt::OtherFocusReason);
}

// --- Date and reason ----------------------------------------------------------------------------

bool TfrmStaff::CheckAssignmentDate() {
  // Asks the server whether the date fits the position's history, as a new entry or as a change to
  // the opened one. An unreadable date fails without a message, which is left to the caller. A
  // message from the server is shown even when the date passes.
  const QDate date = txtStaffDT->date();
  if (!date.isValid()) return false;
  QString message;
  const QString fmDate = session::DateToFM(date);
  // For an opened entry its number goes along, taken from piece 1 of its line; value() yields an
  // empty string instead of failing when no entry is selected.
  const bool passed =
      IsNewAssignment
          ? mainwin::NewHistoryOK(broker_, AssignFile(), Profile.PositionIEN, fmDate, message)
          : mainwin::ChangeHistoryOK(broker_, AssignFile(), Profile.PositionIEN,
                                     Piece(AssignLines.value(SelectedAssignmentIndex), 1), fmDate,
                                     message);
  if (!message.isEmpty()) session::StatusMessage(message, true);
  return passed;
}

void TfrmStaff::DateChanged() {
  // The typed date is checked once, when the field is left: the dates typing passes through
  // on the way are not the user's.
  if (!txtStaffDT->isEnabled() || !txtStaffDT->hasFocus()) return;
  // Typing makes only Cancel available; Save waits for the check in DateLeft.
  cmdStaffCancel->setEnabled(true);
}

// Save needs a reason, a status and a person or position. The date is not tested here because
// SaveClick checks it again before filing.
void TfrmStaff::UpdateSave() {
  cmdStaffOk->setEnabled(cboStaffReason->SelectedIndex() >= 0 &&
                         cboStaffStatus->currentIndex() >= 0 && !lblStaffEntry->text().isEmpty());
}

// Judges the typed date once the focus has left the field, and records it only after it has passed
// each test. The steps run from cheap to costly: same date, readable date, server check, user's
// confirmation.
void TfrmStaff::DateLeft() {
  QWidget* now = QApplication::focusWidget();
  // Somebody on the way to Cancel or Close should not be held up by a date message, and moving
  // into the calendar, including the widgets inside it, is still part of choosing the date.
  if (now == cmdStaffCancel || now == cmdClose || now == calStaff ||
      (now && calStaff->isAncestorOf(now)))
    return;
  const QDate date = txtStaffDT->date();
  const QString stored = txtStaffDate->InternalValue;
  // An unchanged date needs neither a server call nor a confirmation, so tabbing through the field
  // costs nothing.
  if (date.isValid() && session::DateToFM(date) == stored) return;
  auto showStored = [&] {
    txtStaffDT->setDate(stored.isEmpty() ? QDate() : session::FMDateToDate(stored));
  };
  // An unreadable date stays in the field for correction, unlike a date the server refuses, which
  // is replaced by the stored one below.
  if (!date.isValid()) {
    session::StatusMessage(QStringLiteral("Invalid Date"), true);
    txtStaffDT->setFocus(Qt::OtherFocusReason);
    cmdStaffOk->setEnabled(false);
    cmdStaffCancel->setEnabled(true);
    return;
  }
  if (!CheckAssignmentDate()) {
    showStored();
    txtStaffDT->setFocus(Qt::OtherFocusReason);
    cmdStaffOk->setEnabled(false);
    cmdStaffCancel->setEnabled(true);
    return;
  }
  // Only entries already on file need this question; a new one has no readers yet. Cancel brings
  // the stored date back and registers nothing.
  if (!IsNewAssignment &&
      ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are changing the date of an existing Assignment.  This\r"
                                    "may cause problems with other applications that rely on \r"
                                    "this information.   Do you wish to continue?"),
                     ui::Button::Yes | ui::Button::Cancel | ui::Button::Help,
                     kHelp) == ui::Button::Cancel) {
    showStored();
    return;
  }
  // From here on this is the date that later departures are compared with. A filed entry registers
  // the change at once, while a new one has its fields registered together in SaveClick.
  txtStaffDate->InternalValue = session::DateToFM(date);
  if (!IsNewAssignment) flrStaff->RegisterChange(txtStaffDate);
  UpdateSave();
}

// Runs only when the user picks a reason, since selections made in code do not send activated. The
// entry number of the reason is what gets filed, not its text.
void TfrmStaff::ReasonChosen() {
  const TFMRecordPtr record = cboStaffReason->SelectedRecord();
  if (!record) return;
  cboStaffReason->InternalValue = record->IEN;
  if (!IsNewAssignment) flrStaff->RegisterChange(cboStaffReason);
  UpdateSave();
  if (cmdStaffOk->isEnabled()) cmdStaffOk->setFocus(Qt::OtherFocusReason);
}

// --- FTEE ---------------------------------------------------------------------------------------

bool TfrmStaff::FTEEKey(const QKeyEvent& key) const {
  // Judges one key at a time. Editing and focus keys, and keys without text such as the arrows,
  // pass; the text as a whole is left to FTEELeft.
  if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab ||
      key.text().isEmpty())
    return true;
  const QString text = FMEdit1->text();
  // A full field takes no further character unless selected text is there to be replaced.
  if (text.size() >= kFTEELength && !FMEdit1->hasSelectedText()) return false;
  const QChar c = key.text().at(0);
  // One decimal point at most: after "0.5" a second point is refused.
  if (c == QLatin1Char('.')) return !text.contains(QLatin1Char('.'));
  return c.isDigit();
}

// Checks the finished FTEE text for form, size and decimals in that order, and stores it only when
// all three pass.
void TfrmStaff::FTEELeft() {
  const QString text = FMEdit1->text();
  if (text.isEmpty() || text == FMEdit1->InternalValue) return;
  // The timer has FMEdit1 as its context, so it does not fire when the field has been destroyed in
  // the meantime.
  auto refuse = [this](const QString& message) {
    ui::MessageDlg(ui::MsgKind::Warning, message, ui::Button::Ok);
    // Back to the field once the focus change that left it is over.
    QTimer::singleShot(0, FMEdit1, [this] { FMEdit1->setFocus(Qt::OtherFocusReason); });
  };
  // The form first: digits with at most one point and at least one digit.
  static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
  // "1", "1.", ".5" and "0.25" match, while a lone "." does not. Text of the wrong form is
  // replaced by the last accepted value.
  if (!number.match(text).hasMatch()) {
    refuse(QStringLiteral("Not a valid number"));
    FMEdit1->setText(FMEdit1->InternalValue);
    return;
  }
  // Exactly 1 is allowed, also as "1.00". The refused text stays in the field to be corrected.
  if (text.toDouble() > 1.0) {
    refuse(QStringLiteral("Cannot be greater than 1"));
    return;
  }
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  // Counts the characters after the point: ".125" has size 4 and its point at 0, which leaves 3
  // and is refused; ".25" leaves 2 and passes.
  if (point >= 0 && text.size() - point - 1 > 2) {
    refuse(QStringLiteral("Only two decimal places allowed"));
    return;
  }
  // Changes only after the checks above; SaveClick looks at this value to decide whether a new
  // staff entry carries an FTEE.
  FMEdit1->InternalValue = text;
  flrStaff->RegisterChange(FMEdit1);
  if (kind_ == StaffWindowKind::FromMain) cmdStaffOk->setEnabled(true);
}

// --- Save, Cancel, Delete -----------------------------------------------------------------------

bool TfrmStaff::SaveClick() {
  // Files a staged entry, or the registered changes of an opened one, and reloads the window. The
  // result is true only when nothing is left to file, which includes the case where there was
  // nothing to begin with; closeEvent relies on it to decide whether the window may close.
  const QString noun = PreceptorMode() ? QStringLiteral("Preceptor") : QStringLiteral("Staff");
  // Checked here even if DateLeft has accepted the date, because a proposed date that was never
  // touched has not been to the server.
  bool dated = CheckAssignmentDate();
  if (!dated) {
    txtStaffDT->setFocus(Qt::OtherFocusReason);
    if (kind_ == StaffWindowKind::FromPosition) return false;
  }
  // In the position window's kind a new entry's person or position is looked up once more, and
  // piece 1 of its zero node has to hold a name. A preceptor is itself a position, hence file
  // 404.57. An empty internal value skips the server call and fails the same test.
  if (dated && kind_ == StaffWindowKind::FromPosition && IsNewAssignment) {
    const QString root =
        PreceptorMode() ? QStringLiteral("^SCTM(404.57,") : QStringLiteral("^QZ(200,");
    const QString entry = lblStaffEntry->InternalValue;
    const QString node = entry.isEmpty()
                             ? QString()
                             : mainwin::GlobalNode(broker_, root + entry + QStringLiteral(",0)"));
    const QString name = Piece(node, 1);
    if (name.isEmpty() || name == QLatin1String("{{0}}")) {
      ui::MessageDlg(ui::MsgKind::Warning,
                     QStringLiteral("[") + lblStaffEntry->text() + QStringLiteral("] ") +
                         QStringLiteral(" is not a valid name."),
                     ui::Button::Ok);
      return false;
    }
  }
  bool filed = true;
  if (dated && IsNewAssignment) {
    // Takes the date as shown, the one just checked, which may have come from the calendar without
    // passing through DateLeft.
    txtStaffDate->InternalValue = session::DateToFM(txtStaffDT->date());
    // The set is built from nothing, so it holds just the position and the fields registered
    // below, under the one "+1" entry.
    flrStaff->Clear();
    // The position is the first field of either file.
    flrStaff->AddFDA(AssignFile(), QStringLiteral("+1"),
                     dd_numbers::position_assignment_history::kPosition, Profile.PositionIEN);
    for (TFMDataControl* control : std::initializer_list<TFMDataControl*>{
             lblStaffEntry, cboStaffReason, txtStaffDate, cboStaffStatus})
      flrStaff->RegisterChange(control);
    // The FTEE belongs to staff assignments only.
    if (!PreceptorMode() && !FMEdit1->InternalValue.isEmpty()) flrStaff->RegisterChange(FMEdit1);
    filed = session::UpdateKeepingChanges(*flrStaff);
    // On failure IsNewAssignment and the fields stay as they are, so the user can correct the
    // entry and save again.
    if (filed) {
      session::StatusMessage(noun + QStringLiteral(" Assignment filed"), false);
      IsNewAssignment = false;
      // The number the server gave to "+1" is kept for ClosingChecks, which may have to delete
      // this entry, and is read before the filer is cleared.
      if (kind_ == StaffWindowKind::FromPosition)
        LastFiledIEN = flrStaff->NewIEN(QStringLiteral("+1,"));
      flrStaff->Clear();
    }
  } else if (dated && flrStaff->HasChanges()) {
    // The checked and confirmed changes of an opened entry.
    filed = session::UpdateKeepingChanges(*flrStaff);
    if (filed) session::StatusMessage(noun + QStringLiteral(" Assignment filed"), false);
  } else if (!dated) {
    return false;
  }
  if (!filed) {
    if (!flrStaff->Errors().empty()) flrStaff->ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, noun + QStringLiteral(" Assignment was not updated!"),
                   ui::Button::Ok | ui::Button::Help, kHelp);
    return false;
  }
  FMEdit1->setEnabled(false);
  // Reloads from the server, which also empties the fields. UpdateAssignButton has to follow,
  // since it reads the new last line to choose between Assign and Inactivate.
  LoadList();
  RefreshCaller();
  cmdStaffOk->setEnabled(false);
  cmdStaffCancel->setEnabled(false);
  UpdateAssignButton();
  cmdAssign->setEnabled(true);
  return true;
}

// Does nothing in a window without a position window as its caller, because the cast then gives
// null.
void TfrmStaff::RefreshCaller() {
  if (auto* positions = qobject_cast<TfrmAssigned*>(Profile.CallerWindow.data()))
    positions->RefreshStaffHeader();
}

// Drops the staged or opened entry without asking and closes the fields. The history was not
// changed, so the list is not fetched again.
void TfrmStaff::CancelClick() {
  try {
    calStaff->setVisible(false);
    cmdStaffOk->setEnabled(false);
    cmdStaffCancel->setEnabled(false);
    ClearEntry();
    flrStaff->Clear();
    IsNewAssignment = false;
    SelectedAssignmentIndex = -1;
    SetEditControlsEnabled(false);
    // Assign and Inactivate left the button off while their entry was staged.
    cmdAssign->setEnabled(true);
    FMEdit1->setEnabled(false);
    UpdateAssignButton();
  } catch (const std::exception& e) {
    ui::MessageDlg(
        ui::MsgKind::Information,
        QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in Staff list"),
        ui::Button::Ok);
  }
}

// Deletes the opened staff entry after the server's check and the user's confirmation. The menu
// item's state is brought up to date first and then serves as the test for the button as well,
// which also guarantees a selected index for the lines below.
void TfrmStaff::DeleteClick() {
  UpdateAssignButton();
  if (!DeleteAssignment1->isEnabled() || PreceptorMode()) return;
  // The number and the name are copied out now, because LoadList empties AssignLines and resets
  // the index after a deletion.
  const int index = SelectedAssignmentIndex;
  const QString hien = Piece(AssignLines[index], 1);
  const QString name = LineName(AssignLines[index]);
  QString message;
  // The server may send a message with either answer, so it is shown after a refusal and also
  // ahead of the confirmation.
  const bool deletable = mainwin::DeleteHistory(
      broker_, dd_numbers::position_assignment_history::kFile, Profile.PositionIEN, hien, message);
  const bool fromPosition = kind_ == StaffWindowKind::FromPosition;
  if (!deletable) {
    // The refusal, with the server's reason after it when it gave one.
    QString refusal = QStringLiteral("Staff assignment cannot be deleted.");
    if (!message.isEmpty()) refusal += QStringLiteral("  ") + message;
    session::StatusMessage(refusal, true);
  } else if (!message.isEmpty()) {
    session::StatusMessage(message, true);
  }
  if (deletable &&
      ui::MessageDlg(
          ui::MsgKind::Confirmation,
          (fromPosition ? QStringLiteral("You are about to delete the Staff assignment for ")
                        : QStringLiteral("You are about to delete the staff assignment for ")) +
              name + QStringLiteral(".\rDo you want to do this?"),
          ui::Button::Yes | ui::Button::No) == ui::Button::Yes) {
    // Preceptor mode has returned above, so the staff file is the only one this can touch.
    if (mainwin::DeleteEntry(broker_, QStringLiteral("^SCTM(404.52,"), hien)) {
      session::StatusMessage(QStringLiteral("Staff assignment deleted."), false);
      LoadList();
    } else {
      ui::MessageDlg(ui::MsgKind::Warning,
                     fromPosition ? QStringLiteral("Staff entry was not deleted!")
                                  : QStringLiteral("Staff Entry was not deleted!"),
                     ui::Button::Ok);
    }
  }
  // Reached after a deletion, a refusal and a No alike. In the last two cases the entry stays on
  // view, but its date and reason are locked until it is opened again.
  RefreshCaller();
  cmdStaffOk->setEnabled(false);
  cmdStaffCancel->setEnabled(false);
  UpdateAssignButton();
  SetEditControlsEnabled(false);
}

}  // namespace zepa::setup
