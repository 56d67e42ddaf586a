// The position window's History page: the position's dated status entries, the staged first
// entry of a new position, adding and opening an entry, the server's date and status checks, the
// inactivation review, Ok, Cancel, Delete and the calendar.
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "client/core/blocks/job_review.h"
#include "client/core/dates/date_entry_field.h"
#include "client/core/helpers/check_deletion.h"
#include "client/core/helpers/server_helpers.h"
#include "client/core/limits/fm_dates.h"
#include "client/core/shell/shell.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/lister.h"
#include "client/setup/keep_pending.h"
#include "client/setup/position_setup.h"
#include "client/setup/position_setup_form.h"
#include "client/setup/status_marks.h"
#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"
#include "client/ui/radio_group.h"

namespace zepa::setup {

namespace {

constexpr int kHelp = 80000;
constexpr int kItemLength = 20;
const QString kHistoryFile = QStringLiteral("404.59");
const QString kActive = QStringLiteral("ACTIVE");

QString Piece(const QString& line, int n) {
  return line.section(QLatin1Char('^'), n - 1, n - 1);
}

QString ListedDate(const QString& external) {
  return core::FMDateToText(core::ExternalDateToFM(external));
}

}  // namespace

void TfrmAssigned::ConfigureHistory() {
  PositionForm& f = *ui_;
  for (TFMDataControl* control :
       std::initializer_list<TFMDataControl*>{f.txtHistoryDate, f.cboStatus, f.cboReasons}) {
    control->SetFMGets(getHistory);
    control->SetFMFiler(flrHistory);
    control->SetFMValidator(valHistory);
  }
  f.txtHistoryDate->FMField = QStringLiteral(".02");
  f.cboStatus->FMField = QStringLiteral(".03");
  f.cboReasons->FMField = QStringLiteral(".04");
  getHistory->FieldNumbers = {QStringLiteral(".01"), QStringLiteral(".02"), QStringLiteral(".04"),
                              QStringLiteral(".03")};
  f.cboStatus->addItems({QStringLiteral("INACTIVE"), kActive});
  f.cboStatus->setCurrentIndex(-1);
  f.cboReasons->SetFMLister(ltrReasons);
  f.cboReasons->installEventFilter(this);
  f.lstStatus->setItemDelegate(new StatusMarkDelegate(f.lstStatus));
  f.lstStatus->setUniformItemSizes(true);
  f.lstStatus->installEventFilter(this);
  f.txtStatusDate->installEventFilter(this);
  f.calStatus->installEventFilter(this);
  f.calStatus->setVisible(false);

  connect(f.cmdStatusAdd, &QPushButton::clicked, this, &TfrmAssigned::cmdStatusAddClick);
  connect(f.cmdStatusOk, &QPushButton::clicked, this, &TfrmAssigned::cmdStatusOkClick);
  connect(f.cmdStatusCancel, &QPushButton::clicked, this, &TfrmAssigned::cmdStatusCancelClick);
  connect(f.cmdStatusDelete, &QPushButton::clicked, this, &TfrmAssigned::DeleteHistoryEntryClick);
  connect(f.lstStatus, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { OpenHistoryEntry(ui_->lstStatus->row(item)); });
  connect(f.cboStatus, &QComboBox::activated, this, &TfrmAssigned::StatusChosen);
  connect(f.cboReasons, &QComboBox::activated, this, &TfrmAssigned::ReasonChosen);
  connect(f.txtStatusDate, &core::DateEntryField::doubleClicked, this,
          &TfrmAssigned::ToggleCalendar);
  connect(f.calStatus, &QCalendarWidget::clicked, this, &TfrmAssigned::CalendarChosen);
  connect(new FocusTracker(*f.txtStatusDate), &FocusTracker::left, this,
          &TfrmAssigned::StatusDateLeft);
  SetHistoryControlsEnabled(false);
  SetHistoryButtons(true, false, false);
}

void TfrmAssigned::SetHistoryControlsEnabled(bool on) {
  PositionForm& f = *ui_;
  f.txtStatusDate->setEnabled(on);
  f.cboStatus->setEnabled(on);
  f.cboReasons->setEnabled(on);
}

void TfrmAssigned::SetHistoryButtons(bool add, bool ok, bool cancel) {
  PositionForm& f = *ui_;
  f.cmdStatusAdd->setEnabled(add);
  f.cmdStatusOk->setEnabled(ok);
  f.cmdStatusCancel->setEnabled(cancel);
  if (!cancel) f.cmdStatusDelete->setEnabled(false);
}

void TfrmAssigned::ClearHistoryControls() {
  PositionForm& f = *ui_;
  getHistory->ClearControls();
  f.cboStatus->setCurrentIndex(-1);
  f.cboReasons->setCurrentIndex(-1);
  f.txtStatusDate->setDate({});
  f.calStatus->setVisible(false);
  SelectedHistoryIndex = -1;
}

bool TfrmAssigned::OpenedFiledEntry() const {
  return !AddingHistoryEntry && SelectedHistoryIndex >= 0 &&
         SelectedHistoryIndex < HistoryLines.size();
}

void TfrmAssigned::HistoryStatus(const QString& message) {
  if (message.isEmpty()) return;
  historyMessageShown_ = true;
  core::StatusMessage(message, true);
}

void TfrmAssigned::LoadPositionHistory() {
  PositionForm& f = *ui_;
  ClearHistoryControls();
  f.lstStatus->clear();
  HistoryLines.clear();
  if (PositionFiled()) {
    ltrHistory->Screen =
        QStringLiteral("IF $P(^(0),U,1)=\"") + Profile.PositionIEN + QLatin1Char('"');
    ltrHistory->RecordList.Clear();
    ltrHistory->FetchList(nullptr);
    if (!ltrHistory->Errors().empty()) ltrHistory->ShowErrors();
    for (int i = 0; i < ltrHistory->RecordList.Count(); ++i) {
      const QString line = EntryLine(ltrHistory, i);
      HistoryLines.append(line);
      AddStatusItem(*f.lstStatus,
                    (QStringLiteral("  ") + ListedDate(Piece(line, 3))).left(kItemLength),
                    Piece(line, 4) == kActive);
    }
  }
  if (f.lstStatus->count() > 0) f.lstStatus->setCurrentRow(0);
  SetHistoryControlsEnabled(false);
  flrHistory->Clear();
  SetHistoryButtons(true, false, false);
}

void TfrmAssigned::StageFirstHistoryEntry(const QDate& date) {
  PositionForm& f = *ui_;
  f.tabHistory->setEnabled(false);
  flrHistory->Clear();
  getHistory->SetControlsIENS(QStringLiteral("+1"));
  f.txtHistoryDate->InternalValue = core::DateToFM(date);
  f.txtStatusDate->setDate(date);
  f.cboStatus->setCurrentIndex(1);
  f.cboStatus->InternalValue = QStringLiteral("1");
  f.cboStatus->setEnabled(false);
  const int reason =
      f.cboReasons->findText(QStringLiteral("POSITION DEFINITION"), Qt::MatchExactly);
  f.cboReasons->setCurrentIndex(reason);
  const TFMRecordPtr record = f.cboReasons->SelectedRecord();
  f.cboReasons->InternalValue = record ? record->IEN : QString();
  f.txtStatusDate->setEnabled(true);
  f.cboReasons->setEnabled(true);
  SetHistoryButtons(false, true, true);
  AddingHistoryEntry = true;
  SelectedHistoryIndex = -1;
}

void TfrmAssigned::cmdStatusAddClick() {
  PositionForm& f = *ui_;
  getHistory->PrepareNew(QStringLiteral("+1"));
  f.cboReasons->setCurrentIndex(-1);
  f.cboReasons->InternalValue.clear();
  const bool lastActive = !HistoryLines.isEmpty() && Piece(HistoryLines.last(), 4) == kActive;
  const int status = lastActive ? 0 : 1;
  f.cboStatus->setCurrentIndex(status);
  f.cboStatus->InternalValue = QString::number(status);
  statusIndexBefore_ = status;
  if (status == 0) PositionInactivated = true;
  f.txtStatusDate->setDate(QDate::currentDate());
  f.txtHistoryDate->InternalValue.clear();
  flrHistory->Clear();
  AddingHistoryEntry = true;
  SelectedHistoryIndex = -1;
  historyMessageShown_ = false;
  SetHistoryControlsEnabled(true);
  SetHistoryButtons(false, false, true);
  f.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

void TfrmAssigned::OpenHistoryEntry(int index) {
  PositionForm& f = *ui_;
  if (index < 0 || index >= HistoryLines.size()) return;
  if (AddingHistoryEntry) {
    // The entry being added is finished with Ok or Cancel first, never filed into this one.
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
    f.cmdStatusDelete->setEnabled(DeleteKey());
    const QString date = f.txtHistoryDate->InternalValue;
    f.txtStatusDate->setDate(date.isEmpty() ? QDate() : core::FMDateToDate(date));
  } catch (const std::exception& e) {
    ui::MessageDlg(
        ui::MsgKind::Warning,
        QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in status list"),
        ui::Button::Ok);
  }
}

void TfrmAssigned::StatusDateLeft() {
  QWidget* now = QApplication::focusWidget();
  if (now == ui_->cmdStatusCancel || now == ui_->calStatus ||
      (now && ui_->calStatus->isAncestorOf(now)))
    return;
  ui_->calStatus->setVisible(false);
  CheckStatusDate();
}

bool TfrmAssigned::CheckStatusDate() {
  PositionForm& f = *ui_;
  if (!f.txtStatusDate->isEnabled()) return true;
  const QDate date = f.txtStatusDate->date();
  const QString fmDate = date.isValid() ? core::DateToFM(date) : QString();
  if (!fmDate.isEmpty() && fmDate == f.txtHistoryDate->InternalValue) return true;
  bool passed = false;
  if (!fmDate.isEmpty()) {
    QString message;
    passed = AddingHistoryEntry
                 ? core::NewHistoryOK(broker_, kHistoryFile, Profile.PositionIEN, fmDate, message)
                 : core::ChangeHistoryOK(broker_, kHistoryFile, Profile.PositionIEN,
                                         Piece(HistoryLines.value(SelectedHistoryIndex), 1), fmDate,
                                         message);
    HistoryStatus(message);
  }
  if (!passed) {
    if (f.tabPositions->currentWidget() == f.tabHistory)
      f.txtStatusDate->setFocus(Qt::OtherFocusReason);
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
    const QString stored = f.txtHistoryDate->InternalValue;
    f.txtStatusDate->setDate(stored.isEmpty() ? QDate() : core::FMDateToDate(stored));
    return false;
  }
  f.txtHistoryDate->InternalValue = fmDate;
  UpdateStatusOk();
  return true;
}

void TfrmAssigned::UpdateStatusOk() {
  PositionForm& f = *ui_;
  f.cmdStatusOk->setEnabled(f.cboReasons->SelectedIndex() >= 0 &&
                            f.cboStatus->currentIndex() >= 0 && f.txtStatusDate->date().isValid());
}

void TfrmAssigned::StatusChosen() {
  PositionForm& f = *ui_;
  if (QApplication::focusWidget() == f.cmdStatusCancel) return;
  const int status = f.cboStatus->currentIndex();
  const QString date = core::DateToFM(f.txtStatusDate->date());
  QString message;
  bool passed = true;
  if (AddingHistoryEntry) {
    passed = core::HistoryStatusOK(broker_, kHistoryFile, Profile.PositionIEN,
                                   QString::number(status), date, message);
    HistoryStatus(message);
  }
  if (passed && status == 0) {
    passed = core::InactivateEntry(broker_, kHistoryFile, Profile.PositionIEN, date, message);
    HistoryStatus(message);
  }
  if (!passed) {
    f.cboStatus->setCurrentIndex(statusIndexBefore_);
    f.cboStatus->Modified = false;
    f.cboStatus->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (status == 0) PositionInactivated = true;
  f.cboStatus->InternalValue = QString::number(status);
  statusIndexBefore_ = status;
  UpdateStatusOk();
}

void TfrmAssigned::ReasonChosen() {
  PositionForm& f = *ui_;
  const TFMRecordPtr record = f.cboReasons->SelectedRecord();
  if (!record) return;
  f.cboReasons->InternalValue = record->IEN;
  UpdateStatusOk();
  if (f.cmdStatusOk->isEnabled()) f.cmdStatusOk->setFocus(Qt::OtherFocusReason);
}

bool TfrmAssigned::ReviewPositionAssignments(const QString& fmDate) {
  return core::ReviewJobPatients(QStringLiteral("SCMC BLD POS PAT LIST"),
                                 {{QStringLiteral("FROMPOS"), Profile.PositionIEN},
                                  {QStringLiteral("FROMDATE"), fmDate},
                                  {QStringLiteral("TODATE"), QStringLiteral("9999999")},
                                  {QStringLiteral("DATE"), QStringLiteral("9999999")},
                                  {QStringLiteral("ASSIGNSTAT"), QStringLiteral("2")}},
                                 QStringLiteral("SCPOS"), core::PositionReviewTexts);
}

void TfrmAssigned::cmdStatusOkClick() {
  PositionForm& f = *ui_;
  if (f.txtStatusDate->isEnabled() && !CheckStatusDate()) return;
  const QString fmDate = f.txtHistoryDate->InternalValue;
  if (fmDate.isEmpty()) return;
  if (f.cboStatus->currentIndex() == 0 && !ReviewPositionAssignments(fmDate)) {
    cmdStatusCancelClick();
    return;
  }
  const bool adding = AddingHistoryEntry;
  if (adding) {
    flrHistory->Clear();
    flrHistory->AddFDA(kHistoryFile, QStringLiteral("+1"), QStringLiteral(".01"),
                       Profile.PositionIEN);
    flrHistory->RegisterChange(f.cboStatus);
  }
  flrHistory->RegisterChange(f.txtHistoryDate);
  flrHistory->RegisterChange(f.cboReasons);
  if (!UpdateKeepingChanges(*flrHistory)) {
    if (!flrHistory->Errors().empty()) flrHistory->ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Status was not updated!"), ui::Button::Ok);
    return;
  }
  if (!historyMessageShown_) core::StatusMessage(QStringLiteral("Status entry filed."), false);
  AddingHistoryEntry = false;
  CreatePending = false;
  f.tabHistory->setEnabled(true);
  RefreshCurrentDates();
  if (PositionInactivated) {
    PositionInactivated = false;
    if (f.optShow->itemIndex() != 1) {
      f.optShow->setItemIndex(1);  // rebuilds the list
    } else {
      LoadPositionHistory();
      ListPositions();
    }
  } else {
    LoadPositionHistory();
    ListPositions();
  }
  f.lstPositions->setCurrentRow(ListedRow(Profile.PositionIEN));
  SetHistoryButtons(true, false, false);
}

void TfrmAssigned::RefreshCurrentDates() {
  PositionForm& f = *ui_;
  getUpdate->SetIENS(Profile.PositionIEN);
  getUpdate->GetData();
  const TFMFieldObj* activated = getUpdate->FieldObj(QStringLiteral("302"));
  const TFMFieldObj* inactivated = getUpdate->FieldObj(QStringLiteral("303"));
  f.lblEffectiveDate->setText(activated ? activated->ExternalValue : QString());
  f.lblInactivated->setText(inactivated ? inactivated->ExternalValue : QString());
}

void TfrmAssigned::cmdStatusCancelClick() {
  try {
    ClearHistoryControls();
    SetHistoryButtons(true, false, false);
    SetHistoryControlsEnabled(false);
    flrHistory->Clear();
    AddingHistoryEntry = false;
    PositionInactivated = false;
  } catch (const std::exception& e) {
    ui::MessageDlg(
        ui::MsgKind::Information,
        QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in status list"),
        ui::Button::Ok);
  }
}

void TfrmAssigned::DeleteHistoryEntryClick() {
  // Only the entry that was opened is ever deleted.
  if (!OpenedFiledEntry() || !DeleteKey()) return;
  const QString hien = Piece(HistoryLines[SelectedHistoryIndex], 1);
  const QString dateText = ListedDate(Piece(HistoryLines[SelectedHistoryIndex], 3)).left(30);
  auto refuse = [&] {
    if (!historyMessageShown_)
      core::StatusMessage(QStringLiteral("You cannot delete this status entry!"), true);
    SetHistoryControlsEnabled(false);
    SetHistoryButtons(false, false, true);
  };
  QString message;
  if (!core::CheckDeletion(broker_, core::kDeletePositionWithoutHistory, Profile.PositionIEN,
                           message)) {
    ui::MessageDlg(ui::MsgKind::Warning,
                   message.isEmpty() ? QStringLiteral("This position cannot be deleted.") : message,
                   ui::Button::Ok | ui::Button::Help, kHelp);
    refuse();
    return;
  }
  message.clear();
  const bool allowed =
      core::DeleteHistory(broker_, kHistoryFile, Profile.PositionIEN, hien, message);
  if (!message.isEmpty()) {
    historyMessageShown_ = true;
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
  if (!core::DeleteEntry(broker_, QStringLiteral("^SCTM(404.59,"), hien)) {
    ui::MessageDlg(ui::MsgKind::Warning, QStringLiteral("Status entry not deleted!"),
                   ui::Button::Ok);
    return;
  }
  core::StatusMessage(
      QStringLiteral("The ") + dateText + QStringLiteral(" entry has been deleted."), false);
  LoadPositionHistory();
  RefreshCurrentDates();
}

void TfrmAssigned::ToggleCalendar() {
  PositionForm& f = *ui_;
  if (!f.txtStatusDate->isEnabled()) return;
  if (f.calStatus->isVisible()) {
    f.calStatus->setVisible(false);
    return;
  }
  const QDate shown = f.txtStatusDate->date();
  f.calStatus->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  f.calStatus->setVisible(true);
}

void TfrmAssigned::CalendarChosen(const QDate& date) {
  PositionForm& f = *ui_;
  f.txtStatusDate->setDate(date);
  f.calStatus->setVisible(false);
  f.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

}  // namespace zepa::setup
