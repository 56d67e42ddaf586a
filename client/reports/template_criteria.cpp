// The criteria controls of the template window: which are shown for the report, the values they
// show, and the query fields their changes store.
#include <QDateTime>

#include "client/datadict/gui/focus_tracker.h"
#include "client/datadict/gui/item_targets.h"
#include "client/datadict/lister.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/reports/template.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"
#include "ui_template.h"

namespace zepa::reports {
namespace {

const QString kCaption = QStringLiteral("Query Template Utility");
const QString kBeginDate = QStringLiteral("txtBeginDate");
const QString kEndDate = QStringLiteral("txtEndDate");
const QString kAssigned = QStringLiteral("radAssigned");
const QString kSummary = QStringLiteral("chkSummary");
const QString kPrinter = QStringLiteral("cboPrinter");
const QString kSort = QStringLiteral("cboSort");
const QString kToday = QStringLiteral("TODAY");

// Falls back to today for an empty or unreadable date, so a date field can be set from a stored
// value without handling EConvertError itself.
QDate DateOf(const QString& fmDate) {
  if (fmDate.isEmpty()) return QDate::currentDate();
  try {
    return session::FMDateToDate(fmDate);
  } catch (const session::EConvertError&) {
    return QDate::currentDate();
  }
}

}  // namespace

void TfrmTemplate::ConnectCriteria() {
  connect(ui_->radAssigned, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
    // The item's text is stored rather than its index, and PutCriteriaValues finds the item again
    // by that text. The filling_ check keeps values the form itself puts in from being stored back
    // as user edits.
    if (!filling_ && index >= 0)
      SetCriteriaValue(kAssigned, ui_->radAssigned->items().value(index));
  });
  connect(ui_->chkSummary, &QCheckBox::toggled, this, [this](bool on) {
    if (!filling_) SetCriteriaValue(kSummary, on ? QStringLiteral("YES") : QStringLiteral("NO"));
  });
  for (bool begin : {true, false}) {
    mainwin::DateEntryField* field = begin ? ui_->txtBeginDate : ui_->txtEndDate;
    connect(field, &mainwin::DateEntryField::changed, this, &TfrmTemplate::DateChanged);
    connect(field, &QAbstractSpinBox::editingFinished, this, [this, begin] { DateLeft(begin); });
    connect(field, &mainwin::DateEntryField::doubleClicked, this,
            [this, begin] { DateDoubleClicked(begin); });
  }
  // currentIndexChanged also fires when code moves the index, hence the filling_ check; activated,
  // used for the printer and report combos, reports user picks alone.
  connect(ui_->cboSort, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) SortChanged();
  });
  connect(ui_->cboPrinter, &QComboBox::activated, this, &TfrmTemplate::PrinterChanged);
  // Text typed into the printer box raises no activated signal, so it is picked up when the focus
  // leaves.
  connect(new FocusTracker(*ui_->cboPrinter), &FocusTracker::left, this,
          &TfrmTemplate::PrinterChanged);
  connect(ui_->cboReport, &QComboBox::activated, this, &TfrmTemplate::ReportPicked);
  // textEdited is not emitted by setText, so no filling_ check is needed here. The description's
  // textChanged fires for code changes too and does need one.
  connect(ui_->txtName, &QLineEdit::textEdited, this, [this] { nameModified_ = true; });
  connect(ui_->txtName, &QLineEdit::editingFinished, this, &TfrmTemplate::CommitEdits);
  connect(ui_->memDescription, &QPlainTextEdit::textChanged, this, [this] {
    if (!filling_) descriptionModified_ = true;
  });
  connect(new FocusTracker(*ui_->memDescription), &FocusTracker::left, this,
          &TfrmTemplate::CommitEdits);
  connect(ui_->radAccessLevel, &ui::RadioGroup::itemIndexChanged, this, [this](int index) {
    if (filling_ || index < 0) return;
    query_->Public = index == 1;
    query_->Changed = true;
  });
}

// The query's own value wins over the definition's default, even when it is empty. A name known to
// neither gives an empty text and stores nothing.
QString TfrmTemplate::CriteriaValue(const QString& name) {
  QString value;
  if (const TScQryField* field = query_->FindField(name)) {
    value = field->Value;
  } else if (const TScRptField* field = definition_.FindField(name)) {
    value = field->DefaultValue;
  } else {
    return {};
  }
  // Applies to a stored "TODAY" as well as to a default one. On January 5, 2024 the text
  // 01/05/2024 becomes 3240105.
  if (value == kToday) value = session::TextDateToFM(QDate::currentDate().toString(u"MM/dd/yyyy"));
  // Reading a value therefore writes to the query; outside a fill it also marks the query changed,
  // so callers that merely show values should hold filling_.
  SetCriteriaValue(name, value);
  return value;
}

// While filling_ is set the value is stored but the query is not marked changed, so loading the
// form does not look like an edit.
void TfrmTemplate::SetCriteriaValue(const QString& name, const QString& value) {
  query_->SetField(name, value);
  if (!filling_) query_->Changed = true;
}

void TfrmTemplate::ResetCriteria() {
  // The former flag is put back at the end instead of false, because ReportPicked calls this in
  // the middle of its own fill and needs the flag to stay set.
  const bool wasFilling = std::exchange(filling_, true);
  ui_->cboSort->clear();
  ui_->txtBeginDate->setDate(QDate::currentDate());
  ui_->txtEndDate->setDate(QDate::currentDate());
  ui_->chkSummary->setChecked(false);
  ui_->radAssigned->setItemIndex(1);
  filling_ = wasFilling;
}

// Shows the controls whose fields the definition has. It does not set filling_ itself:
// ReportPicked holds it across the call, since refilling the sort combo moves its index and would
// otherwise store passing values.
void TfrmTemplate::ShowCriteriaControls() {
  const bool begin = definition_.FindField(kBeginDate), end = definition_.FindField(kEndDate);
  ui_->radAssigned->setVisible(definition_.FindField(kAssigned));
  ui_->chkSummary->setVisible(definition_.FindField(kSummary));
  ui_->grpPrinter->setVisible(definition_.FindField(kPrinter));
  ui_->grpDateRange->setVisible(begin || end);
  ui_->lblBeginDate->setVisible(begin);
  ui_->txtBeginDate->setVisible(begin);
  ui_->lblEndDate->setVisible(end);
  ui_->txtEndDate->setVisible(end);
  ui_->grpSelect->setEnabled(!definition_.Files.empty());
  SelectReportItem();
  const bool sorts = !definition_.Sorts.isEmpty();
  ui_->lblSort->setVisible(sorts);
  ui_->cboSort->setVisible(sorts);
  ui_->cboSort->clear();
  ui_->cboSort->addItems(definition_.Sorts);
  // Adding items to an empty combo box selects the first one, so the selection is removed again
  // until a sort is known.
  ui_->cboSort->setCurrentIndex(-1);
  ui_->cboSort->setEnabled(definition_.Sorts.size() > 1);
  // With a single sort there is nothing to choose: it is selected and stored at once, and the
  // combo stays disabled.
  if (definition_.Sorts.size() == 1) {
    ui_->cboSort->setCurrentIndex(0);
    SetCriteriaValue(kSort, definition_.Sorts.front());
  }
}

void TfrmTemplate::ShowCaption() {
  setWindowTitle(kCaption + QStringLiteral("  (Report: ") + query_->Name + QLatin1Char(')'));
}

// Must follow ShowCriteriaControls, whose visibility settings decide which values are read.
// isHidden is asked rather than isVisible because a control in a window not yet on screen is not
// visible, though it has not been hidden.
void TfrmTemplate::PutCriteriaValues() {
  ShowCaption();
  if (!ui_->radAssigned->isHidden())
    ui_->radAssigned->setItemIndex(ui_->radAssigned->items().indexOf(CriteriaValue(kAssigned)));
  if (!ui_->chkSummary->isHidden())
    ui_->chkSummary->setChecked(CriteriaValue(kSummary) == QLatin1String("YES"));
  if (!ui_->grpPrinter->isHidden()) {
    const QString printer = CriteriaValue(kPrinter);
    if (!printer.isEmpty()) SelectPrinter(printer);
  }
  // A single sort was already stored by ShowCriteriaControls, so it is found here again. A text
  // not in the list gives -1 and leaves nothing selected.
  if (!ui_->cboSort->isHidden())
    ui_->cboSort->setCurrentIndex(ui_->cboSort->findText(CriteriaValue(kSort), Qt::MatchExactly));
  if (!ui_->txtBeginDate->isHidden()) ui_->txtBeginDate->setDate(DateOf(CriteriaValue(kBeginDate)));
  if (!ui_->txtEndDate->isHidden()) ui_->txtEndDate->setDate(DateOf(CriteriaValue(kEndDate)));
}

// Matches by IEN against the loaded definition, not the query, which also lets ReportPicked return
// the combo to the earlier entry when a load fails. Without a match, or with an empty IEN, nothing
// is selected.
void TfrmTemplate::SelectReportItem() {
  for (int i = 0; i < ui_->cboReport->count(); ++i) {
    TFMRecordPtr record = datadict::ItemRecord(*ui_->cboReport, i);
    if (record && !definition_.IEN.isEmpty() && record->IEN == definition_.IEN) {
      ui_->cboReport->setCurrentIndex(i);
      return;
    }
  }
  ui_->cboReport->setCurrentIndex(-1);
}

void TfrmTemplate::ReportPicked(int index) {
  TFMRecordPtr record = datadict::ItemRecord(*ui_->cboReport, index);
  const QString ien = record ? record->IEN.left(20) : QString();
  // Picking the report already in use ends here, so its criteria and selections are kept.
  if (ien.isEmpty() || ien == query_->ReportIEN) return;
  if (!LoadDefinition(ien)) {
    SelectReportItem();
    return;
  }
  query_->ReportIEN = definition_.IEN;
  query_->ReportName = definition_.Name;
  // Held until the new values are in place, so handlers do not store the intermediate states of
  // the controls.
  filling_ = true;
  ResetCriteria();
  // Another report: the old report's values and selections do not apply.
  query_->Fields.clear();
  query_->Selections.clear();
  // Comes after the clearing because it may store the single sort, which a later clear would lose.
  // The old fields must also be gone before PutCriteriaValues, or they would win over the new
  // report's defaults.
  ShowCriteriaControls();
  PutCriteriaValues();
  filling_ = false;
  // Has to wait until filling_ is off, as it returns early otherwise. ResetCriteria leaves the
  // printer combo alone, so when the new report has no default printer, the one still shown is
  // stored for it.
  PrinterChanged();
  query_->Changed = true;
}

void TfrmTemplate::DateChanged() {
  if (filling_) return;
  const QDate begin = ui_->txtBeginDate->date(), end = ui_->txtEndDate->date();
  // The begin date is the end date's earliest, the end date the begin date's latest; once they
  // are in order again both are kept.
  if (begin.isValid() && end.isValid() && begin > end) return;
  for (const auto& [name, date] : {std::pair{kBeginDate, begin}, std::pair{kEndDate, end}}) {
    // The date of a field the report does not have is not stored, although its hidden control
    // still holds one.
    if (!date.isValid() || !definition_.FindField(name)) continue;
    const QString value = session::DateToFM(date);
    const TScQryField* stored = query_->FindField(name);
    // Storing just differing values keeps a signal that brings the same date from marking the
    // query changed.
    if (!stored || stored->Value != value) SetCriteriaValue(name, value);
  }
}

void TfrmTemplate::DateLeft(bool begin) {
  mainwin::DateEntryField* field = begin ? ui_->txtBeginDate : ui_->txtEndDate;
  const QDate other = (begin ? ui_->txtEndDate : ui_->txtBeginDate)->date();
  const QDate date = field->date();
  // Equal dates are in order, and an invalid other date does not count against this one.
  const bool outOfOrder =
      date.isValid() && other.isValid() && (begin ? date > other : date < other);
  if (date.isValid() && !outOfOrder) return;
  // Which rule failed: a date that is not one, or two dates out of order.
  session::StatusMessage(!outOfOrder ? QStringLiteral("Invalid Date")
                         : begin ? QStringLiteral("The begin date cannot be after the end date.")
                                 : QStringLiteral("The end date cannot be before the begin date."),
                         true);
  field->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplate::DateDoubleClicked(bool begin) {
  mainwin::DateEntryField* field = begin ? ui_->txtBeginDate : ui_->txtEndDate;
  // The dialog is a shared instance, so its title and initial date are set anew for every use.
  mainwin::TfrmEnterDate* dialog = mainwin::TfrmEnterDate::Instance();
  dialog->setWindowTitle(begin ? QStringLiteral("Enter Begin Date:")
                               : QStringLiteral("Enter End Date:"));
  const QDate start = field->date().isValid() ? field->date() : QDate::currentDate();
  dialog->InitialDate = QDateTime(start, QTime());
  if (ui::Exec(*dialog) != QDialog::Accepted) return;
  field->setDate(DateOf(dialog->SelectedFMDate));
  // Stores the picked date in the query. If the field's own signal has already done so, the values
  // match and nothing more is written.
  DateChanged();
}

void TfrmTemplate::SortChanged() {
  // No selection is stored as an empty text.
  const QString text = ui_->cboSort->currentIndex() < 0 ? QString() : ui_->cboSort->currentText();
  const TScQryField* stored = query_->FindField(kSort);
  if (!stored || stored->Value != text) SetCriteriaValue(kSort, text);
}

// Connected directly to two signals and also called by ReportPicked, so it checks filling_ itself.
// currentText covers typed devices as well as listed ones.
void TfrmTemplate::PrinterChanged() {
  if (filling_ || !definition_.FindField(kPrinter)) return;
  const QString text = ui_->cboPrinter->currentText();
  const TScQryField* stored = query_->FindField(kPrinter);
  if (!stored || stored->Value != text) SetCriteriaValue(kPrinter, text);
}

void TfrmTemplate::SelectPrinter(const QString& device) {
  const bool wasFilling = std::exchange(filling_, true);
  ui_->cboPrinter->clear();
  // The part list is narrowed to this device for one load and emptied right after, so that it does
  // not restrict later loads.
  lstPrinter_->PartList = QStringList{device};
  ui_->cboPrinter->LoadList();
  lstPrinter_->PartList.clear();
  const int index = ui_->cboPrinter->findText(device, Qt::MatchExactly);
  ui_->cboPrinter->setCurrentIndex(index);
  // A device missing from the list is still shown as typed text. This must follow setCurrentIndex,
  // since index -1 clears the edit text.
  if (index < 0) ui_->cboPrinter->setEditText(device);
  filling_ = wasFilling;
}

}  // namespace zepa::reports
