// The position window's part of the History page: its wiring, the reason rule, the inactivation
// review, Ok and Delete.
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_label.h"
#include "client/mainwin/blocks/job_review.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/shell.h"
#include "client/setup/position_setup.h"
#include "client/setup/status_history.h"
#include "client/ui/dialogs.h"
#include "client/ui/radio_group.h"
#include "common/dd_numbers.h"

#include "ui_position_setup.h"

namespace zepa::setup {

namespace {

constexpr int kHelp = 80000;
const QString kHistoryFile = dd_numbers::position_history::kFile;

}  // namespace

// Hands the page to a TStatusHistory that works on this window's controls and filers. Add and
// Cancel go straight to it, while Ok and Delete come here first, because they need steps that
// concern the position. The window is its parent, so it is deleted with the window.
void TfrmAssigned::ConfigureHistory() {
  Ui::TfrmAssigned& f = *ui_;
  history_ =
      new TStatusHistory(StatusHistoryControls::Of(f, f.tabPositions, f.txtHistoryDate),
                         {broker_, kHistoryFile, *getHistory, *flrHistory, *valHistory, *ltrReasons,
                          *ltrHistory, [this] { return Profile.PositionIEN; },
                          [this] { return PositionFiled(); }, [this] { return DeleteKey(); }},
                         true, this);
  history_->Configure(this);
  connect(f.cmdStatusAdd, &QPushButton::clicked, history_, &TStatusHistory::StartAdding);
  connect(f.cmdStatusOk, &QPushButton::clicked, this, &TfrmAssigned::cmdStatusOkClick);
  connect(f.cmdStatusCancel, &QPushButton::clicked, history_, &TStatusHistory::Cancel);
  connect(f.cmdStatusDelete, &QPushButton::clicked, this, &TfrmAssigned::DeleteHistoryEntryClick);
  // activated fires only when the user picks an entry, so filling the box by code does not move
  // the focus.
  connect(f.cboReasons, &QComboBox::activated, this, [this] { ReasonChosen(true); });
}

void TfrmAssigned::LoadPositionHistory() {
  history_->Load();
}

// Without a selected record the earlier reason stays. `toOk` moves the focus on to Ok, but only if
// UpdateOk left that button enabled.
void TfrmAssigned::ReasonChosen(bool toOk) {
  Ui::TfrmAssigned& f = *ui_;
  const TFMRecordPtr record = f.cboReasons->SelectedRecord();
  if (!record) return;
  f.cboReasons->InternalValue = record->IEN;
  history_->UpdateOk();
  if (toOk && f.cmdStatusOk->isEnabled()) f.cmdStatusOk->setFocus(Qt::OtherFocusReason);
}

// Shows the position's patient assignments from the given date on. False means that the status
// change must not go ahead.
bool TfrmAssigned::ReviewPositionAssignments(const QString& fmDate) {
  return mainwin::ReviewJobPatients(QStringLiteral("SCMC BLD POS PAT LIST"),
                                    {{QStringLiteral("FROMPOS"), Profile.PositionIEN},
                                     {QStringLiteral("FROMDATE"), fmDate},
                                     {QStringLiteral("TODATE"), QStringLiteral("9999999")},
                                     {QStringLiteral("DATE"), QStringLiteral("9999999")},
                                     {QStringLiteral("ASSIGNSTAT"), QStringLiteral("2")}},
                                    QStringLiteral("SCPOS"), mainwin::PositionReviewTexts);
}

void TfrmAssigned::cmdStatusOkClick() {
  Ui::TfrmAssigned& f = *ui_;
  // A disabled date field is not checked again; its stored value is used as it stands.
  if (f.txtStatusDate->isEnabled() && !history_->CheckDate()) return;
  const QString fmDate = f.txtHistoryDate->InternalValue;
  if (fmDate.isEmpty()) return;
  // The first status in the box is the one that calls for the review. If the user backs out, the
  // edit is cancelled and nothing is filed.
  if (f.cboStatus->currentIndex() == 0 && !ReviewPositionAssignments(fmDate)) {
    history_->Cancel();
    return;
  }
  if (!history_->File(QStringLiteral("Status was not updated!"))) return;
  // A message the history has already shown is not overwritten.
  if (!history_->MessageShown())
    session::StatusMessage(QStringLiteral("Status entry filed."), false);
  CreatePending = false;
  f.tabHistory->setEnabled(true);
  RefreshCurrentDates();
  // Kept before the flag is reset, since it decides below how the list is rebuilt.
  const bool inactivated = history_->Inactivating;
  history_->Inactivating = false;
  // Changing the show choice rebuilds the list by itself. If it already stands at 1, setting it
  // again would change nothing, so the list is rebuilt directly.
  if (inactivated && f.optShow->itemIndex() != 1) {
    f.optShow->setItemIndex(1);  // rebuilds the list
  } else {
    LoadPositionHistory();
    ListPositions();
  }
  f.lstPositions->setCurrentRow(ListedRow(Profile.PositionIEN));
  history_->SetButtons(true, false, false);
}

// Reads both dates from the server again instead of working them out from the entries. A field
// that is missing in the answer leaves its label empty.
void TfrmAssigned::RefreshCurrentDates() {
  Ui::TfrmAssigned& f = *ui_;
  getUpdate->SetIENS(Profile.PositionIEN);
  getUpdate->GetData();
  const TFMFieldObj* activated =
      getUpdate->FieldObj(dd_numbers::team_position::kCurrentActivationDate);
  const TFMFieldObj* inactivated =
      getUpdate->FieldObj(dd_numbers::team_position::kCurrentInactivationDate);
  f.lblEffectiveDate->setText(activated ? activated->ExternalValue : QString());
  f.lblInactivated->setText(inactivated ? inactivated->ExternalValue : QString());
}

void TfrmAssigned::DeleteHistoryEntryClick() {
  // Only the entry that was opened is ever deleted.
  if (!history_->OpenedFiledEntry() || !DeleteKey()) return;
  // IEN and date text are taken now; the closing message still needs the date after the entry is
  // gone.
  const QString hien = history_->EntryIEN(history_->Selected);
  const QString dateText = history_->DateText(history_->Selected).left(30);
  bool told = false;  // the server's reason was shown
  // Common end of both refusals: the entry stays but is locked, and the general message appears
  // only if no reason was shown before.
  auto refuse = [&] {
    if (!told && !history_->MessageShown())
      session::StatusMessage(QStringLiteral("You cannot delete this status entry!"), true);
    history_->SetControlsEnabled(false);
    history_->SetButtons(false, false, true);
  };
  QString message;
  // Asked about the position as a whole, before the question about this one entry.
  if (!mainwin::CheckDeletion(broker_, mainwin::kDeletePositionWithoutHistory, Profile.PositionIEN,
                              message)) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   message.isEmpty() ? QStringLiteral("This position cannot be deleted.") : message,
                   ui::Button::Ok | ui::Button::Help, kHelp);
    refuse();
    return;
  }
  message.clear();
  // The result serves only as permission; the entry itself is removed by DeleteEntry after the
  // user's Yes.
  const bool allowed =
      mainwin::DeleteHistory(broker_, kHistoryFile, Profile.PositionIEN, hien, message);
  // The server may send a text even when it allows the deletion, so it is shown in both cases.
  if (!message.isEmpty()) {
    told = true;
    ui::MessageDlg(ui::MsgKind::Warning, message, ui::Button::Ok);
  }
  if (!allowed) {
    refuse();
    return;
  }
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to delete the ") + dateText +
                         QStringLiteral(" status entry!\rDo you want to do this?"),
                     ui::Button::Yes | ui::Button::No) != ui::Button::Yes)
    return;
  if (!mainwin::DeleteEntry(broker_, QStringLiteral("^SCTM(404.59,"), hien)) {
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Status entry not deleted!"),
                   ui::Button::Ok);
    return;
  }
  session::StatusMessage(
      QStringLiteral("The ") + dateText + QStringLiteral(" entry has been deleted."), false);
  // The deleted entry may have supplied one of the current dates, so the labels are read again
  // along with the list.
  LoadPositionHistory();
  RefreshCurrentDates();
}

}  // namespace zepa::setup
