// The team window's History page: the team's dated status entries, adding and opening one, the
// server's date and status checks, the inactivation review, Ok, Cancel, Delete and the calendar.
#include <QApplication>
#include <QDate>

#include "client/core/blocks/job_review.h"
#include "client/core/helpers/check_deletion.h"
#include "client/core/helpers/server_helpers.h"
#include "client/core/limits/fm_dates.h"
#include "client/core/shell/shell.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/lister.h"
#include "client/setup/keep_pending.h"
#include "client/setup/status_marks.h"
#include "client/setup/team_profile.h"
#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"
#include "ui_team_profile.h"

namespace zepa::setup {

namespace {

constexpr int kHelp = 80000;
const QString kHistoryFile = QStringLiteral("404.58");
const QString kActive = QStringLiteral("ACTIVE");

QString Piece(const QString& line, int n) {
  return line.section(QLatin1Char('^'), n - 1, n - 1);
}

// "mm/dd/yyyy" of the server's "Jan 5, 1999".
QString ListedDate(const QString& external) {
  return core::FMDateToText(core::ExternalDateToFM(external));
}

}  // namespace

void TfrmTeamProfile::ConfigureHistory() {
  Ui::TfrmTeamProfile& f = *ui_;
  for (TFMDataControl* control :
       std::initializer_list<TFMDataControl*>{f.lblStatusDate, f.cboStatus, f.cboReasons}) {
    control->SetFMGets(getHistory);
    control->SetFMFiler(flrTHistory);
    control->SetFMValidator(valHistory);
  }
  f.lblStatusDate->FMField = QStringLiteral(".02");
  f.cboStatus->FMField = QStringLiteral(".03");
  f.cboReasons->FMField = QStringLiteral(".04");
  getHistory->FieldNumbers = {QStringLiteral(".01"), QStringLiteral(".02"), QStringLiteral(".04"),
                              QStringLiteral(".03")};
  f.cboStatus->addItems({QStringLiteral("INACTIVE"), kActive});
  f.cboStatus->setCurrentIndex(-1);
  f.cboReasons->SetFMLister(ltrReasons);
  f.lstStatus->setItemDelegate(new StatusMarkDelegate(f.lstStatus));
  f.lstStatus->setUniformItemSizes(true);
  f.lstStatus->installEventFilter(this);
  f.txtStatusDate->installEventFilter(this);
  f.calStatus->installEventFilter(this);
  f.calStatus->setVisible(false);

  connect(f.cmdStatusAdd, &QPushButton::clicked, this, &TfrmTeamProfile::cmdStatusAddClick);
  connect(f.cmdStatusOk, &QPushButton::clicked, this, &TfrmTeamProfile::cmdStatusOkClick);
  connect(f.cmdStatusCancel, &QPushButton::clicked, this, &TfrmTeamProfile::cmdStatusCancelClick);
  connect(f.cmdStatusDelete, &QPushButton::clicked, this,
          &TfrmTeamProfile::DeleteHistoryEntryClick);
  connect(f.lstStatus, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenHistoryEntry(ui_->lstStatus->row(item)); });
  connect(f.cboStatus, &QComboBox::activated, this, &TfrmTeamProfile::StatusChosen);
  connect(f.cboReasons, &QComboBox::activated, this, &TfrmTeamProfile::ReasonChosen);
  connect(f.txtStatusDate, &core::DateEntryField::doubleClicked, this,
          &TfrmTeamProfile::ToggleCalendar);
  connect(f.calStatus, &QCalendarWidget::clicked, this, &TfrmTeamProfile::CalendarChosen);
  connect(new FocusTracker(*f.txtStatusDate), &FocusTracker::left, this,
          &TfrmTeamProfile::StatusDateLeft);
  SetHistoryControlsEnabled(false);
  SetHistoryButtons(true, false, false);
}

void TfrmTeamProfile::SetHistoryControlsEnabled(bool on) {
  Ui::TfrmTeamProfile& f = *ui_;
  f.txtStatusDate->setEnabled(on);
  f.cboStatus->setEnabled(on);
  f.cboReasons->setEnabled(on);
}

void TfrmTeamProfile::SetHistoryButtons(bool add, bool ok, bool cancel) {
  Ui::TfrmTeamProfile& f = *ui_;
  f.cmdStatusAdd->setEnabled(add);
  f.cmdStatusOk->setEnabled(ok);
  f.cmdStatusCancel->setEnabled(cancel);
  if (!cancel) f.cmdStatusDelete->setEnabled(false);
}

void TfrmTeamProfile::ClearHistoryControls() {
  Ui::TfrmTeamProfile& f = *ui_;
  getHistory->ClearControls();
  f.cboStatus->setCurrentIndex(-1);
  f.cboReasons->setCurrentIndex(-1);
  f.txtStatusDate->setDate({});
  f.calStatus->setVisible(false);
  SelectedHistoryIndex = -1;
}

bool TfrmTeamProfile::OpenedFiledEntry() const {
  return !AddingHistoryEntry && SelectedHistoryIndex >= 0 &&
         SelectedHistoryIndex < HistoryLines.size();
}

QString TfrmTeamProfile::HistoryDateText(int index) const {
  return ListedDate(Piece(HistoryLines.value(index), 3));
}

void TfrmTeamProfile::HistoryStatus(const QString& message) {
  if (message.isEmpty()) return;
  historyMessageShown_ = true;
  core::StatusMessage(message, true);
}

void TfrmTeamProfile::LoadHistoryList() {
  Ui::TfrmTeamProfile& f = *ui_;
  ClearHistoryControls();
  f.lstStatus->clear();
  HistoryLines.clear();
  if (TeamFiled()) {
    ltrStatus->Screen = QStringLiteral("IF $P(^(0),U,1)=\"") + Profile.TeamIEN + QLatin1Char('"');
    ltrStatus->FetchList(nullptr);
    if (!ltrStatus->Errors().empty()) ltrStatus->ShowErrors();
    for (int i = 0; i < ltrStatus->RecordList.Count(); ++i) {
      const QString line = EntryLine(ltrStatus, i);
      HistoryLines.append(line);
      AddStatusItem(*f.lstStatus, QStringLiteral("  ") + ListedDate(Piece(line, 3)),
                    Piece(line, 4) == kActive);
    }
  }
  if (!HistoryLines.isEmpty()) f.txtStatusDate->setDate({});
  SetHistoryControlsEnabled(false);
  flrTHistory->Clear();
  SetHistoryButtons(true, false, false);
}

void TfrmTeamProfile::cmdStatusAddClick() {
  Ui::TfrmTeamProfile& f = *ui_;
  getHistory->PrepareNew(QStringLiteral("+1"));
  f.cboReasons->setCurrentIndex(-1);
  const bool lastActive = !HistoryLines.isEmpty() && Piece(HistoryLines.last(), 4) == kActive;
  const int status = lastActive ? 0 : 1;
  f.cboStatus->setCurrentIndex(status);
  f.cboStatus->InternalValue = QString::number(status);
  statusIndexBefore_ = status;
  f.txtStatusDate->setDate(QDate::currentDate());
  AddingHistoryEntry = true;
  SelectedHistoryIndex = -1;
  historyMessageShown_ = false;
  SetHistoryControlsEnabled(true);
  SetHistoryButtons(false, false, true);
  f.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

void TfrmTeamProfile::OpenHistoryEntry(int index) {
  Ui::TfrmTeamProfile& f = *ui_;
  if (index < 0 || index >= HistoryLines.size()) return;
  if (AddingHistoryEntry) {
    // The entry being added is finished with Ok or Cancel first.
    QApplication::beep();
    return;
  }
  try {
    SelectedHistoryIndex = index;
    historyMessageShown_ = false;
    getHistory->SetIENS(Piece(HistoryLines[index], 1));
    getHistory->GetAndFill();
    if (!getHistory->Errors().empty()) getHistory->ShowErrors();
    f.txtStatusDate->setEnabled(true);
    f.cboReasons->setEnabled(true);
    const int status = f.cboStatus->findText(f.cboStatus->ExternalValue, Qt::MatchExactly);
    f.cboStatus->setCurrentIndex(status);
    statusIndexBefore_ = status;
    f.cboStatus->setEnabled(false);
    SetHistoryButtons(false, false, true);
    f.cmdStatusDelete->setEnabled(core::HasSecurityKey(broker_, QStringLiteral("SC ZEPA DELETE")));
    const QString date = f.lblStatusDate->InternalValue;
    f.txtStatusDate->setDate(date.isEmpty() ? QDate() : core::FMDateToDate(date));
  } catch (const std::exception& e) {
    ui::MessageDlg(
        ui::MsgKind::Warning,
        QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in status list"),
        ui::Button::Ok);
  }
}

void TfrmTeamProfile::StatusDateLeft() {
  QWidget* now = QApplication::focusWidget();
  if (now == ui_->cmdStatusCancel || now == ui_->calStatus ||
      (now && ui_->calStatus->isAncestorOf(now)))
    return;
  ui_->calStatus->setVisible(false);
  CheckStatusDate();
}

bool TfrmTeamProfile::CheckStatusDate() {
  Ui::TfrmTeamProfile& f = *ui_;
  if (!f.txtStatusDate->isEnabled()) return true;
  const QDate date = f.txtStatusDate->date();
  const QString fmDate = date.isValid() ? core::DateToFM(date) : QString();
  if (!fmDate.isEmpty() && fmDate == f.lblStatusDate->InternalValue) return true;
  bool passed = false;
  if (!fmDate.isEmpty()) {
    QString message;
    passed = AddingHistoryEntry
                 ? core::NewHistoryOK(broker_, kHistoryFile, Profile.TeamIEN, fmDate, message)
                 : core::ChangeHistoryOK(broker_, kHistoryFile, Profile.TeamIEN,
                                         Piece(HistoryLines.value(SelectedHistoryIndex), 1), fmDate,
                                         message);
    HistoryStatus(message);
  }
  if (!passed) {
    if (f.tabTeam->currentWidget() == f.tabHistory) f.txtStatusDate->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!AddingHistoryEntry &&
      ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are changing an existing date.  This\r"
                                    "may cause problems with other applications.\r"
                                    "Please see HELP for additional information.\r"
                                    "Do you wish to change it now?"),
                     ui::Button::Yes | ui::Button::Cancel | ui::Button::Help,
                     kHelp) == ui::Button::Cancel) {
    const QString stored = f.lblStatusDate->InternalValue;
    f.txtStatusDate->setDate(stored.isEmpty() ? QDate() : core::FMDateToDate(stored));
    return false;
  }
  f.lblStatusDate->InternalValue = fmDate;
  UpdateStatusOk();
  return true;
}

void TfrmTeamProfile::UpdateStatusOk() {
  Ui::TfrmTeamProfile& f = *ui_;
  f.cmdStatusOk->setEnabled(f.cboReasons->SelectedIndex() >= 0 &&
                            f.cboStatus->currentIndex() >= 0 && f.txtStatusDate->date().isValid());
}

void TfrmTeamProfile::StatusChosen() {
  Ui::TfrmTeamProfile& f = *ui_;
  if (QApplication::focusWidget() == f.cmdStatusCancel) return;
  const int status = f.cboStatus->currentIndex();
  const QString date = core::DateToFM(f.txtStatusDate->date());
  QString message;
  bool passed = core::HistoryStatusOK(broker_, kHistoryFile, Profile.TeamIEN,
                                      QString::number(status), date, message);
  HistoryStatus(message);
  if (passed && status == 0) {
    passed = core::InactivateEntry(broker_, kHistoryFile, Profile.TeamIEN, date, message);
    HistoryStatus(message);
  }
  if (!passed) {
    f.cboStatus->setCurrentIndex(statusIndexBefore_);
    f.cboStatus->Modified = false;
    f.cboStatus->setFocus(Qt::OtherFocusReason);
    return;
  }
  f.cboStatus->InternalValue = QString::number(status);
  statusIndexBefore_ = status;
  UpdateStatusOk();
}

void TfrmTeamProfile::ReasonChosen() {
  Ui::TfrmTeamProfile& f = *ui_;
  const TFMRecordPtr record = f.cboReasons->SelectedRecord();
  if (!record) {
    f.cboReasons->setFocus(Qt::OtherFocusReason);
    return;
  }
  f.cboReasons->InternalValue = record->IEN;
  f.cmdStatusCancel->setEnabled(true);
  UpdateStatusOk();
}

bool TfrmTeamProfile::ReviewTeamAssignments(const QString& fmDate) {
  return core::ReviewJobPatients(QStringLiteral("SCMC BLD TEAM PAT LIST"),
                                 {{QStringLiteral("FROMTEAM"), Profile.TeamIEN},
                                  {QStringLiteral("BEGIN"), fmDate},
                                  {QStringLiteral("END"), QStringLiteral("9999999")},
                                  {QStringLiteral("DATE"), QStringLiteral("9999999")}},
                                 QStringLiteral("SCTEAM"), core::TeamReviewTexts);
}

void TfrmTeamProfile::cmdStatusOkClick() {
  Ui::TfrmTeamProfile& f = *ui_;
  // A date typed and not yet left is checked first.
  if (f.txtStatusDate->isEnabled() && !CheckStatusDate()) return;
  const QString fmDate = f.lblStatusDate->InternalValue;
  if (f.cboStatus->currentIndex() == 0 && !ReviewTeamAssignments(fmDate)) {
    cmdStatusCancelClick();
    return;
  }
  if (Profile.TeamIEN == QLatin1String("+1")) {
    AddStatusItem(*f.lstStatus, QStringLiteral("  ") + f.txtStatusDate->enteredText(), true);
    SetHistoryControlsEnabled(false);
    SetHistoryButtons(false, false, false);
    f.lstStatus->setEnabled(false);
    return;
  }
  const bool adding = AddingHistoryEntry;
  if (adding) {
    flrTHistory->AddFDA(kHistoryFile, QStringLiteral("+1"), QStringLiteral(".01"), Profile.TeamIEN);
    flrTHistory->RegisterChange(f.cboStatus);
  }
  flrTHistory->RegisterChange(f.cboReasons);
  flrTHistory->RegisterChange(f.lblStatusDate);
  if (!UpdateKeepingChanges(*flrTHistory)) {
    if (!flrTHistory->Errors().empty()) flrTHistory->ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Status was not saved"), ui::Button::Ok);
    return;
  }
  if (!historyMessageShown_) core::StatusMessage(QStringLiteral("History entry saved."), false);
  AddingHistoryEntry = false;
  LoadHistoryList();
  RefreshCurrentDates();
}

void TfrmTeamProfile::RefreshCurrentDates() {
  Ui::TfrmTeamProfile& f = *ui_;
  getUpdate->SetIENS(Profile.TeamIEN);
  getUpdate->GetData();
  const TFMFieldObj* activated = getUpdate->FieldObj(QStringLiteral("204"));
  const TFMFieldObj* inactivated = getUpdate->FieldObj(QStringLiteral("205"));
  f.lblEffective->setText(activated ? activated->ExternalValue : QString());
  f.lblCurrentInact->setText(inactivated ? inactivated->ExternalValue : QString());
  ShowCurrentDates();
}

void TfrmTeamProfile::cmdStatusCancelClick() {
  try {
    ClearHistoryControls();
    SetHistoryButtons(true, false, false);
    SetHistoryControlsEnabled(false);
    flrTHistory->Clear();
    AddingHistoryEntry = false;
  } catch (const std::exception& e) {
    ui::MessageDlg(
        ui::MsgKind::Information,
        QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in status list"),
        ui::Button::Ok);
  }
}

void TfrmTeamProfile::DeleteHistoryEntryClick() {
  // Only the entry that was opened is ever deleted.
  if (!OpenedFiledEntry() || !DeleteKey()) return;
  const QString hien = Piece(HistoryLines[SelectedHistoryIndex], 1);
  const QString dateText = HistoryDateText(SelectedHistoryIndex);
  auto refuse = [&] {
    core::StatusMessage(QStringLiteral("You cannot delete this status entry!"), true);
    SetHistoryControlsEnabled(false);
    SetHistoryButtons(false, false, true);
  };
  QString message;
  if (HistoryLines.size() == 1 &&
      !core::CheckDeletion(broker_, core::kDeleteTeamWithoutHistory, Profile.TeamIEN, message)) {
    ui::MessageDlg(ui::MsgKind::Information,
                   message.isEmpty() ? QStringLiteral("This team cannot be deleted!") : message,
                   ui::Button::Ok | ui::Button::Help, kHelp);
    refuse();
    return;
  }
  message.clear();
  const bool allowed = core::DeleteHistory(broker_, kHistoryFile, Profile.TeamIEN, hien, message);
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
  if (!core::DeleteEntry(broker_, QStringLiteral("^SCTM(404.58,"), hien)) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   QStringLiteral("The ") + dateText + QStringLiteral(" entry was not deleted"),
                   ui::Button::Ok);
    return;
  }
  core::StatusMessage(QStringLiteral("Entry deleted."), false);
  LoadHistoryList();
  RefreshCurrentDates();
}

void TfrmTeamProfile::ToggleCalendar() {
  Ui::TfrmTeamProfile& f = *ui_;
  if (!f.txtStatusDate->isEnabled()) return;
  if (f.calStatus->isVisible()) {
    f.calStatus->setVisible(false);
    return;
  }
  const QDate shown = f.txtStatusDate->date();
  f.calStatus->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  f.calStatus->setVisible(true);
}

void TfrmTeamProfile::CalendarChosen(const QDate& date) {
  Ui::TfrmTeamProfile& f = *ui_;
  f.txtStatusDate->setDate(date);
  f.calStatus->setVisible(false);
  f.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

}  // namespace zepa::setup
