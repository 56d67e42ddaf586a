/*
 * Links the items of a combo box, each with a record behind it, to the held internal and external
 * values. LoadList and LoadMore bring items in through the lister, Fill selects by internal value,
 * and Commit turns the selection or typed text into the values of a record. In an editable box the
 * text can differ from the current item, so the code asks SelectedIndex rather than currentIndex.
 */
#include "client/datadict/gui/fm_combo_box.h"

#include <QLineEdit>

#include "client/datadict/gui/item_targets.h"
#include "client/ui/typed_text_guard.h"

using namespace zepa::datadict;

TFMComboBox::TFMComboBox(QWidget* parent)
    : QComboBox(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  // Otherwise Enter in an editable box would add the typed text as an item with no record.
  setInsertPolicy(QComboBox::NoInsert);
  zepa::ui::GuardTypedText(this);
  connect(this, &QComboBox::editTextChanged, this, &TFMComboBox::TextOrSelectionChanged);
  connect(this, &QComboBox::currentIndexChanged, this, &TFMComboBox::TextOrSelectionChanged);
}

void TFMComboBox::SetSorted(bool sorted) {
  sorted_ = sorted;
  SortIfSorted();
  SyncListerOrder();
}

void TFMComboBox::SortIfSorted() {
  if (!sorted_) return;
  const QString text = currentText();
  const int selected = SelectedIndex();
  // Sorting moves the rows, so the selection is remembered by its record and looked up again
  // afterwards.
  const TFMRecordPtr record = selected < 0 ? nullptr : ItemRecord(*this, selected);
  model()->sort(0);
  if (record) {
    for (int i = 0; i < count(); ++i)
      if (ItemRecord(*this, i) == record) setCurrentIndex(i);
  } else {
    // Resetting the index can empty the edit field, so the typed text is put back after it.
    setCurrentIndex(-1);
    if (isEditable()) setEditText(text);
  }
}

int TFMComboBox::SelectedIndex() const {
  const int index = currentIndex();
  if (index < 0 || !isEditable()) return index;
  // Typing leaves currentIndex alone: with "ABC" selected at 2 and the text changed to "ABD",
  // currentIndex is still 2 but the result is -1.
  return itemText(index) == currentText() ? index : -1;
}

void TFMComboBox::SelectTypedItem() {
  // Keeps the chosen row when several items share the same text; findText would return the first
  // of them.
  if (SelectedIndex() >= 0) return;
  const int match = findText(currentText(), Qt::MatchExactly);
  if (match >= 0) setCurrentIndex(match);
}

void TFMComboBox::TextOrSelectionChanged() {
  if (clearing_) return;
  const QString text = currentText();
  if (text == QLatin1String("@")) {
    Modified = true;
    // setEditText sends editTextChanged, and the flag stops that signal from entering this method
    // again.
    clearing_ = true;
    setEditText(QString());
    clearing_ = false;
    return;
  }
  Modified = SelectedIndex() != entryIndex_ || text.isEmpty() || text != ExternalValue;
}

void TFMComboBox::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  if (lister_) {
    // The index found in RecordList is used as a row of the box, so both must be in the same
    // order; sorting the box alone does not reorder the lister.
    if (sorted_) SyncListerOrder();
    setCurrentIndex(lister_->RecordList.IndexOf(field.InternalValue));
  }
  StoreFilledValues(field);
}

bool TFMComboBox::ValidateValue() {
  return ValidateWith(ExternalValue);
}

void TFMComboBox::Commit() {
  if (!CommitWanted()) return;
  if (SelectedIndex() >= 0 || !currentText().isEmpty()) {
    SelectTypedItem();
    const TFMRecordPtr record = SelectedRecord();
    if (!record) {
      Warn(QStringLiteral("Selection") + ForDisplayName() + QStringLiteral(" is invalid"));
      ShowHeldValue();
      // Reset after ShowHeldValue, whose setters can run TextOrSelectionChanged and set the flag
      // again.
      Modified = false;
      TakeFocusBack();
      return;
    }
    TakeRecordValues(record.get());
    ReportChange();
    return;
  }
  if (!InternalValue.isEmpty() && !FMRequired) {
    InternalValue.clear();  // deleted at the next filing
    ReportChange();
    return;
  }
  Modified = false;
  if (!FMRequired) return;  // nothing held, nothing needed
  Warn(QStringLiteral("A selection") + ForDisplayName() + QStringLiteral(" is required"));
  ShowHeldValue();
  TakeFocusBack();
}

void TFMComboBox::ShowHeldValue() {
  if (isEditable()) {
    setEditText(ExternalValue);
    return;
  }
  for (int i = 0; i < count(); ++i) {
    const TFMRecordPtr record = ItemRecord(*this, i);
    if (record && !InternalValue.isEmpty() && record->IEN == InternalValue) {
      setCurrentIndex(i);
      return;
    }
  }
  setCurrentIndex(-1);
}

void TFMComboBox::LoadList() {
  if (!lister_) return;
  ComboBoxTarget target(*this);
  lister_->FetchList(&target);
  SortIfSorted();
}

void TFMComboBox::LoadMore() {
  if (!lister_) return;
  ComboBoxTarget target(*this);
  lister_->FetchMore(&target);
  // New items do not arrive in sorted place, so the whole list is sorted again.
  SortIfSorted();
}

TFMRecordPtr TFMComboBox::SelectedRecord() const {
  return ItemRecord(*this, SelectedIndex());
}

void TFMComboBox::SyncListerOrder() {
  if (sorted_ && lister_) lister_->RecordList = ItemRecords(*this);
}
