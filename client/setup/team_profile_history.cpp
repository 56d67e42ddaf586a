// The team window's part of the History page: its wiring, the reason rule, the inactivation
// review, Ok and Delete.
#include <QDate>

#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/mainwin/blocks/job_review.h"
#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/shell.h"
#include "client/setup/status_history.h"
#include "client/setup/status_marks.h"
#include "client/setup/team_profile.h"
#include "client/ui/dialogs.h"
#include "common/dd_numbers.h"
#include "ui_team_profile.h"

namespace zepa::setup {

namespace {

constexpr int kHelp = 80000;
const QString kHistoryFile = dd_numbers::team_history::kFile;

}  // namespace

// Builds the shared history part with this window's controls, data components and rules. The team
// number is handed over as a function, so it is read at each use and follows the change from "+1"
// to a real number or to another team.
void TfrmTeamProfile::ConfigureHistory() {
  Ui::TfrmTeamProfile& f = *ui_;
  history_ = new TStatusHistory(StatusHistoryControls::Of(f, f.tabTeam, f.lblStatusDate),
                                {broker_, kHistoryFile, *getHistory, *flrTHistory, *valHistory,
                                 *ltrReasons, *ltrStatus, [this] { return Profile.TeamIEN; },
                                 [this] { return TeamFiled(); }, [this] { return DeleteKey(); }},
                                false, this);
  history_->Configure(this);
  connect(f.cmdStatusAdd, &QPushButton::clicked, history_, &TStatusHistory::StartAdding);
  // Ok and Delete go through the window, which adds the review, the deletion checks and the
  // refresh of the current dates. Add and Cancel need none of these and go straight to the history
  // part.
  connect(f.cmdStatusOk, &QPushButton::clicked, this, &TfrmTeamProfile::cmdStatusOkClick);
  connect(f.cmdStatusCancel, &QPushButton::clicked, history_, &TStatusHistory::Cancel);
  connect(f.cmdStatusDelete, &QPushButton::clicked, this,
          &TfrmTeamProfile::DeleteHistoryEntryClick);
  // activated fires when the user picks an item, not when code sets the index, so staging an entry
  // does not run the reason rule.
  connect(f.cboReasons, &QComboBox::activated, this, &TfrmTeamProfile::ReasonChosen);
}

void TfrmTeamProfile::LoadHistoryList() {
  history_->Load();
}

void TfrmTeamProfile::ReasonChosen() {
  Ui::TfrmTeamProfile& f = *ui_;
  const TFMRecordPtr record = f.cboReasons->SelectedRecord();
  if (!record) {
    f.cboReasons->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Set before UpdateOk, so that Ok is judged with the new reason in place.
  f.cboReasons->InternalValue = record->IEN;
  f.cmdStatusCancel->setEnabled(true);
  history_->UpdateOk();
}

// False means the entry must not go on; cmdStatusOkClick then cancels it.
bool TfrmTeamProfile::ReviewTeamAssignments(const QString& fmDate) {
  return mainwin::ReviewJobPatients(QStringLiteral("SCMC BLD TEAM PAT LIST"),
                                    {{QStringLiteral("FROMTEAM"), Profile.TeamIEN},
                                     {QStringLiteral("BEGIN"), fmDate},
                                     {QStringLiteral("END"), QStringLiteral("9999999")},
                                     {QStringLiteral("DATE"), QStringLiteral("9999999")}},
                                    QStringLiteral("SCTEAM"), mainwin::TeamReviewTexts);
}

// Checks the date, runs the review where the status calls for it, then either parks the entry or
// files it. SaveMenuClick calls this a second time for a parked entry, once the team has its
// number.
void TfrmTeamProfile::cmdStatusOkClick() {
  Ui::TfrmTeamProfile& f = *ui_;
  // A date typed and not yet left is checked first.
  if (f.txtStatusDate->isEnabled() && !history_->CheckDate()) return;
  const QString fmDate = f.lblStatusDate->InternalValue;
  // Only the first status in the list needs the review; for the others the call is skipped.
  if (f.cboStatus->currentIndex() == 0 && !ReviewTeamAssignments(fmDate)) {
    history_->Cancel();
    return;
  }
  // Without a number there is no team for the entry to belong to. It is only shown in the list,
  // and the list is disabled as the sign SaveMenuClick looks for.
  if (Profile.TeamIEN == QLatin1String("+1")) {
    AddStatusItem(*f.lstStatus, QStringLiteral("  ") + f.txtStatusDate->enteredText(), true);
    history_->SetControlsEnabled(false);
    history_->SetButtons(false, false, false);
    f.lstStatus->setEnabled(false);
    return;
  }
  if (!history_->File(QStringLiteral("Status was not saved"))) return;
  if (!history_->MessageShown())
    session::StatusMessage(QStringLiteral("History entry saved."), false);
  LoadHistoryList();
  RefreshCurrentDates();
}

// Reads both dates from the server again, because filing or deleting an entry can change which
// ones are current. A field that does not come back gives an empty label.
void TfrmTeamProfile::RefreshCurrentDates() {
  Ui::TfrmTeamProfile& f = *ui_;
  getUpdate->SetIENS(Profile.TeamIEN);
  getUpdate->GetData();
  const TFMFieldObj* activated = getUpdate->FieldObj(dd_numbers::team::kCurrentActivationDate);
  const TFMFieldObj* inactivated = getUpdate->FieldObj(dd_numbers::team::kCurrentInactivationDate);
  f.lblEffective->setText(activated ? activated->ExternalValue : QString());
  f.lblCurrentInact->setText(inactivated ? inactivated->ExternalValue : QString());
  ShowCurrentDates();
}

void TfrmTeamProfile::DeleteHistoryEntryClick() {
  // Only the entry that was opened is ever deleted.
  if (!history_->OpenedFiledEntry() || !DeleteKey()) return;
  // Number and date are copied before the dialogs and the reload, so questions and messages speak
  // of the same entry throughout.
  const QString hien = history_->EntryIEN(history_->Selected);
  const QString dateText = history_->DateText(history_->Selected);
  auto refuse = [&] {
    session::StatusMessage(QStringLiteral("You cannot delete this status entry!"), true);
    history_->SetControlsEnabled(false);
    history_->SetButtons(false, false, true);
  };
  QString message;
  // Deleting the last entry would leave the team without history, so the server is asked about
  // that first. With two or more entries this check is skipped.
  if (history_->Lines.size() == 1 &&
      !mainwin::CheckDeletion(broker_, mainwin::kDeleteTeamWithoutHistory, Profile.TeamIEN,
                              message)) {
    ui::MessageDlg(ui::MsgKind::Information,
                   message.isEmpty() ? QStringLiteral("This team cannot be deleted!") : message,
                   ui::Button::Ok | ui::Button::Help, kHelp);
    refuse();
    return;
  }
  // Emptied so that text from the first check is not shown as the answer of the second.
  message.clear();
  // Only the permission is asked here; the entry goes with DeleteEntry, after the user's Yes. A
  // message can come with either answer and is shown in both cases.
  const bool allowed =
      mainwin::DeleteHistory(broker_, kHistoryFile, Profile.TeamIEN, hien, message);
  if (!message.isEmpty()) ui::MessageDlg(ui::MsgKind::Warning, message, ui::Button::Ok);
  if (!allowed) {
    refuse();
    return;
  }
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to delete the ") + dateText +
                         QStringLiteral(" history entry.\rDo you want to do this?"),
                     ui::Button::Yes | ui::Button::Cancel) != ui::Button::Yes)
    return;
  if (!mainwin::DeleteEntry(broker_, QStringLiteral("^SCTM(404.58,"), hien)) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("The ") + dateText + QStringLiteral(" entry was not deleted"),
                   ui::Button::Ok);
    return;
  }
  session::StatusMessage(QStringLiteral("Entry deleted."), false);
  LoadHistoryList();
  RefreshCurrentDates();
}

}  // namespace zepa::setup
