/*
 * Lists the dated status entries of one owner and lets the user add one or change a filed one.
 * Configure wires the controls before anything else; Load then reads the owner's entries into
 * Lines and the list, row for row. StartAdding or Open fills the shared controls, CheckDate and
 * StatusChosen put a new date or status to the server's checks before storing it in the control's
 * InternalValue, and File hands the values to the filer. Adding and Selected tell which kind of
 * edit is under way, and Cancel drops it.
 */
#include "client/setup/status_history.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gets.h"
#include "client/datadict/gui/fm_combo_box.h"
#include "client/datadict/gui/fm_label.h"
#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/lister.h"
#include "client/mainwin/dates/date_entry_field.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/fm_dates.h"
#include "client/session/keep_pending.h"
#include "client/session/shell.h"
#include "client/setup/status_marks.h"
#include "client/ui/child_window.h"
#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"
#include "common/dd_numbers.h"

namespace zepa::setup {

namespace {

namespace history = dd_numbers::status_history;

constexpr int kHelp = 80000;
// Compared with piece 4 of an entry line and also offered in the status box, so it has to match
// the listed text exactly.
const QString kActive = QStringLiteral("ACTIVE");
const QString kNew = QStringLiteral("+1");

// "mm/dd/yyyy" of the server's "Jan 5, 1999".
QString ListedDate(const QString& external) {
  return session::FMDateToText(session::ExternalDateToFM(external));
}

void ShowListError(ui::MsgKind kind, const std::exception& e) {
  ui::MessageDlg(
      kind,
      QStringLiteral("Error: ") + ui::ExceptionClassName(e) + QStringLiteral(" in status list"),
      ui::Button::Ok);
}

}  // namespace

TStatusHistory::TStatusHistory(StatusHistoryControls controls, StatusHistorySources sources,
                               bool selectFirst, QObject* parent)
    : QObject(parent), c_(controls), s_(std::move(sources)), selectFirst_(selectFirst) {}

void TStatusHistory::Configure(QObject* keys) {
  for (TFMDataControl* control :
       std::initializer_list<TFMDataControl*>{c_.dateField, c_.cboStatus, c_.cboReasons}) {
    control->SetFMGets(&s_.gets);
    control->SetFMFiler(&s_.filer);
    control->SetFMValidator(&s_.validator);
  }
  c_.dateField->FMField = history::kEffectiveDate;
  c_.cboStatus->FMField = history::kStatus;
  c_.cboReasons->FMField = history::kStatusReason;
  s_.gets.FieldNumbers = {history::kOwner, history::kEffectiveDate, history::kStatusReason,
                          history::kStatus};
  // The order matters: the index doubles as the internal value, 0 for INACTIVE and 1 for ACTIVE,
  // and StartAdding and StatusChosen store it as such. Adding items to an empty box selects the
  // first, so the index is set back to -1.
  c_.cboStatus->addItems({QStringLiteral("INACTIVE"), kActive});
  c_.cboStatus->setCurrentIndex(-1);
  c_.cboReasons->SetFMLister(&s_.reasons);
  c_.lstStatus->setItemDelegate(new StatusMarkDelegate(c_.lstStatus));
  c_.lstStatus->setUniformItemSizes(true);
  for (QObject* watched :
       std::initializer_list<QObject*>{c_.lstStatus, c_.txtStatusDate, c_.calStatus, c_.cboReasons})
    watched->installEventFilter(keys);
  c_.calStatus->setVisible(false);

  connect(c_.lstStatus, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Open(c_.lstStatus->row(item)); });
  // activated comes from the user's choice only, so the setCurrentIndex calls in this class do not
  // start the server checks.
  connect(c_.cboStatus, &QComboBox::activated, this, &TStatusHistory::StatusChosen);
  connect(c_.txtStatusDate, &mainwin::DateEntryField::doubleClicked, this,
          &TStatusHistory::ToggleCalendar);
  connect(c_.calStatus, &QCalendarWidget::clicked, this, &TStatusHistory::CalendarChosen);
  connect(new FocusTracker(*c_.txtStatusDate), &FocusTracker::left, this,
          &TStatusHistory::DateLeft);
  SetControlsEnabled(false);
  SetButtons(true, false, false);
}

void TStatusHistory::SetControlsEnabled(bool on) {
  c_.txtStatusDate->setEnabled(on);
  c_.cboStatus->setEnabled(on);
  c_.cboReasons->setEnabled(on);
}

void TStatusHistory::SetButtons(bool add, bool ok, bool cancel) {
  c_.cmdStatusAdd->setEnabled(add);
  c_.cmdStatusOk->setEnabled(ok);
  c_.cmdStatusCancel->setEnabled(cancel);
  // Delete is only switched off here; Open switches it on for a filed entry when mayDelete allows.
  if (!cancel) c_.cmdStatusDelete->setEnabled(false);
}

// Leaves Adding and the filer's pending changes alone; Cancel clears both itself.
void TStatusHistory::ClearControls() {
  s_.gets.ClearControls();
  c_.cboStatus->setCurrentIndex(-1);
  c_.cboReasons->setCurrentIndex(-1);
  c_.txtStatusDate->setDate({});
  c_.calStatus->setVisible(false);
  Selected = -1;
}

bool TStatusHistory::OpenedFiledEntry() const {
  return !Adding && Selected >= 0 && Selected < Lines.size();
}

void TStatusHistory::Status(const QString& message) {
  if (message.isEmpty()) return;
  messageShown_ = true;
  session::StatusMessage(message, true);
}

QString TStatusHistory::DateText(int index) const {
  return ListedDate(Piece(Lines.value(index), 3));
}

QString TStatusHistory::EntryIEN(int index) const {
  return Piece(Lines.value(index), 1);
}

void TStatusHistory::Load() {
  ClearControls();
  c_.lstStatus->clear();
  Lines.clear();
  if (s_.ownerFiled()) {
    // Keeps the entries whose zero node has the owner as its first piece: for owner 42 the screen
    // is IF $P(^(0),U,1)="42".
    s_.entries.Screen = QStringLiteral("IF $P(^(0),U,1)=\"") + s_.owner() + QLatin1Char('"');
    s_.entries.FetchList(nullptr);
    if (!s_.entries.Errors().empty()) s_.entries.ShowErrors();
    for (int i = 0; i < s_.entries.RecordList.Count(); ++i) {
      const QString line = EntryLine(&s_.entries, i);
      // Lines and the list grow together, because Open takes a row number as an index into Lines.
      // Sorting the list would break that.
      Lines.append(line);
      AddStatusItem(*c_.lstStatus, QStringLiteral("  ") + ListedDate(Piece(line, 3)),
                    Piece(line, 4) == kActive);
    }
  }
  // Marks the row only; an entry opens on double click or Space.
  if (selectFirst_ && c_.lstStatus->count() > 0) c_.lstStatus->setCurrentRow(0);
  SetControlsEnabled(false);
  s_.filer.Clear();
  SetButtons(true, false, false);
}

// Prepares an ACTIVE first entry without asking the server, setting the internal values directly.
// As the date's internal value then equals the shown date, CheckDate passes it at once until the
// user changes it.
void TStatusHistory::StageFirstEntry(const QDate& date, const QString& reason, bool cancel) {
  s_.filer.Clear();
  s_.gets.SetControlsIENS(kNew);
  c_.txtStatusDate->setDate(date);
  c_.dateField->InternalValue = session::DateToFM(date);
  c_.cboStatus->setCurrentIndex(1);
  c_.cboStatus->InternalValue = QStringLiteral("1");
  c_.cboStatus->setEnabled(false);
  c_.cboReasons->setCurrentIndex(c_.cboReasons->findText(reason, Qt::MatchExactly));
  const TFMRecordPtr record = c_.cboReasons->SelectedRecord();
  c_.cboReasons->InternalValue = record ? record->IEN : QString();
  c_.txtStatusDate->setEnabled(true);
  c_.cboReasons->setEnabled(true);
  SetButtons(false, true, cancel);
  c_.cmdStatusDelete->setEnabled(false);
  Adding = true;
  Selected = -1;
  c_.tabHistory->setEnabled(false);
}

void TStatusHistory::StartAdding() {
  s_.gets.PrepareNew(kNew);
  c_.cboReasons->setCurrentIndex(-1);
  c_.cboReasons->InternalValue.clear();
  // The last line counts as the present status and the new entry is offered the opposite: ACTIVE
  // last gives 0, INACTIVE; any other last status, or no entries, gives 1, ACTIVE.
  const bool lastActive = !Lines.isEmpty() && Piece(Lines.last(), 4) == kActive;
  const int status = lastActive ? 0 : 1;
  c_.cboStatus->setCurrentIndex(status);
  c_.cboStatus->InternalValue = QString::number(status);
  statusBefore_ = status;
  Inactivating = status == 0;
  c_.txtStatusDate->setDate(QDate::currentDate());
  // Today is only a proposal. With the internal value empty, CheckDate cannot take the date for
  // unchanged and puts it to the server even if the user just tabs past.
  c_.dateField->InternalValue.clear();
  s_.filer.Clear();
  Adding = true;
  Selected = -1;
  messageShown_ = false;
  SetControlsEnabled(true);
  SetButtons(false, false, true);
  c_.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

void TStatusHistory::Open(int index) {
  if (index < 0 || index >= Lines.size()) return;
  if (Adding) {
    // The entry being added is finished with Ok or Cancel first, never filed into this one.
    QApplication::beep();
    return;
  }
  try {
    Selected = index;
    messageShown_ = false;
    s_.gets.SetIENS(EntryIEN(index));
    s_.gets.GetAndFill();
    if (!s_.gets.Errors().empty()) s_.gets.ShowErrors();
    c_.txtStatusDate->setEnabled(true);
    c_.cboReasons->setEnabled(true);
    const int status = c_.cboStatus->findText(c_.cboStatus->ExternalValue, Qt::MatchExactly);
    c_.cboStatus->setCurrentIndex(status);
    statusBefore_ = status;
    // The status of a filed entry stays fixed; File registers only its date and reason.
    c_.cboStatus->setEnabled(false);
    SetButtons(false, false, true);
    c_.cmdStatusDelete->setEnabled(s_.mayDelete());
    const QString date = c_.dateField->InternalValue;
    c_.txtStatusDate->setDate(date.isEmpty() ? QDate() : session::FMDateToDate(date));
  } catch (const std::exception& e) {
    ShowListError(ui::MsgKind::Warning, e);
  }
}

void TStatusHistory::DateLeft() {
  QWidget* now = QApplication::focusWidget();
  // Cancel must work with a bad date in the field, and the calendar is still part of picking one.
  // The calendar can pass focus to a widget inside it, hence the ancestor test.
  if (now == c_.cmdStatusCancel || now == c_.calStatus || (now && c_.calStatus->isAncestorOf(now)))
    return;
  c_.calStatus->setVisible(false);
  CheckDate();
}

// True means the date may stand: the field is disabled, the date is the one already accepted, or
// the server passed it and, for a filed entry, the user did not cancel. A blank date fails without
// a server call. Only an accepted date reaches InternalValue, so leaving the field again does not
// ask twice.
bool TStatusHistory::CheckDate() {
  if (!c_.txtStatusDate->isEnabled()) return true;
  const QDate date = c_.txtStatusDate->date();
  const QString fmDate = date.isValid() ? session::DateToFM(date) : QString();
  if (!fmDate.isEmpty() && fmDate == c_.dateField->InternalValue) return true;
  bool passed = false;
  if (!fmDate.isEmpty()) {
    QString message;
    passed = Adding ? mainwin::NewHistoryOK(s_.broker, s_.file, s_.owner(), fmDate, message)
                    : mainwin::ChangeHistoryOK(s_.broker, s_.file, s_.owner(), EntryIEN(Selected),
                                               fmDate, message);
    Status(message);
  }
  if (!passed) {
    if (c_.tabs->currentWidget() == c_.tabHistory) c_.txtStatusDate->setFocus(Qt::OtherFocusReason);
    return false;
  }
  if (!Adding && ui::MessageDlg(ui::MsgKind::Confirmation,
                                QStringLiteral("You are changing an existing date.  This\r"
                                               "may cause problems with other applications.\r"
                                               "Please see HELP for additional information.\r"
                                               "Do you wish to change it now?"),
                                ui::Button::Yes | ui::Button::Cancel | ui::Button::Help,
                                kHelp) == ui::Button::Cancel) {
    // InternalValue still holds the date from before the edit, so Cancel can put it back; an empty
    // one blanks the field.
    const QString stored = c_.dateField->InternalValue;
    c_.txtStatusDate->setDate(stored.isEmpty() ? QDate() : session::FMDateToDate(stored));
    return false;
  }
  c_.dateField->InternalValue = fmDate;
  UpdateOk();
  return true;
}

void TStatusHistory::UpdateOk() {
  c_.cmdStatusOk->setEnabled(c_.cboReasons->SelectedIndex() >= 0 &&
                             c_.cboStatus->currentIndex() >= 0 &&
                             c_.txtStatusDate->date().isValid());
}

// Tests a new status before keeping it. While adding, HistoryStatusOK is asked first; INACTIVE
// then also has to pass InactivateEntry, which is not called after a refusal. For example,
// StartAdding preset 0, the user picks 1 and the server refuses: the box returns to 0 and
// InternalValue was never changed.
void TStatusHistory::StatusChosen() {
  if (QApplication::focusWidget() == c_.cmdStatusCancel) return;
  const int status = c_.cboStatus->currentIndex();
  const QString date = session::DateToFM(c_.txtStatusDate->date());
  QString message;
  bool passed = true;
  if (Adding) {
    passed = mainwin::HistoryStatusOK(s_.broker, s_.file, s_.owner(), QString::number(status), date,
                                      message);
    Status(message);
  }
  if (passed && status == 0) {
    passed = mainwin::InactivateEntry(s_.broker, s_.file, s_.owner(), date, message);
    Status(message);
  }
  if (!passed) {
    c_.cboStatus->setCurrentIndex(statusBefore_);
    c_.cboStatus->Modified = false;
    c_.cboStatus->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (status == 0) Inactivating = true;
  c_.cboStatus->InternalValue = QString::number(status);
  statusBefore_ = status;
  UpdateOk();
}

// A new entry starts from an empty filer and adds the owner, which has no control here, and the
// status; a filed entry registers only date and reason. On failure Adding keeps its value, so the
// user can correct the entry and file again. Lines is not refreshed here; Load does that.
bool TStatusHistory::File(const QString& refused) {
  if (Adding) {
    s_.filer.Clear();
    s_.filer.AddFDA(s_.file, kNew, history::kOwner, s_.owner());
    s_.filer.RegisterChange(c_.cboStatus);
  }
  s_.filer.RegisterChange(c_.dateField);
  s_.filer.RegisterChange(c_.cboReasons);
  if (!session::UpdateKeepingChanges(s_.filer)) {
    if (!s_.filer.Errors().empty()) s_.filer.ShowErrors();
    ui::MessageDlg(ui::MsgKind::Warning, refused, ui::Button::Ok);
    return false;
  }
  Adding = false;
  return true;
}

// Drops the edit but leaves Lines and the list as loaded.
void TStatusHistory::Cancel() {
  try {
    ClearControls();
    SetButtons(true, false, false);
    SetControlsEnabled(false);
    s_.filer.Clear();
    Adding = false;
    Inactivating = false;
  } catch (const std::exception& e) {
    ShowListError(ui::MsgKind::Information, e);
  }
}

// Returns true when the key was used. Space on an empty list passes row -1, which Open ignores.
bool TStatusHistory::HandleKey(QObject* watched, const QKeyEvent& key) {
  if (watched == c_.txtStatusDate && key.key() == Qt::Key_F2) {
    ToggleCalendar();
    return true;
  }
  if (watched == c_.calStatus && key.key() == Qt::Key_Space) {
    CalendarChosen(c_.calStatus->selectedDate());
    return true;
  }
  if (watched == c_.lstStatus && key.key() == Qt::Key_Space) {
    Open(c_.lstStatus->currentRow());
    return true;
  }
  return false;
}

void TStatusHistory::ToggleCalendar() {
  if (!c_.txtStatusDate->isEnabled()) return;
  if (c_.calStatus->isVisible()) {
    c_.calStatus->setVisible(false);
    return;
  }
  const QDate shown = c_.txtStatusDate->date();
  c_.calStatus->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
  c_.calStatus->setVisible(true);
  ui::GrowToFit(*c_.calStatus);
}

// Only fills the field. Focus returns to it, so DateLeft checks the picked date once the user
// moves on.
void TStatusHistory::CalendarChosen(const QDate& date) {
  c_.txtStatusDate->setDate(date);
  c_.calStatus->setVisible(false);
  c_.txtStatusDate->setFocus(Qt::OtherFocusReason);
}

}  // namespace zepa::setup
