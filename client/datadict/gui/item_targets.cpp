#include "client/datadict/gui/item_targets.h"

#include <QComboBox>
#include <QListWidget>

namespace zepa::datadict {

TFMRecordPtr ItemRecord(const QListWidgetItem* item) {
  return item ? item->data(kRecordRole).value<TFMRecordPtr>() : nullptr;
}

TFMRecordPtr ItemRecord(const QComboBox& combo, int index) {
  return index < 0 ? nullptr : combo.itemData(index, kRecordRole).value<TFMRecordPtr>();
}

void ListWidgetTarget::ClearItems() {
  list_.clear();
}

void ListWidgetTarget::AddItem(const QString& text, const TFMRecordPtr& record) {
  auto* item = new QListWidgetItem(text);
  item->setData(kRecordRole, QVariant::fromValue(record));
  list_.addItem(item);
}

void ComboBoxTarget::ClearItems() {
  combo_.clear();
}

void ComboBoxTarget::AddItem(const QString& text, const TFMRecordPtr& record) {
  // A combo box selects the first item put into it; loading a list selects nothing and keeps
  // what was typed.
  const bool first = combo_.count() == 0;
  const QString typed = combo_.currentText();
  combo_.addItem(text, QVariant());
  combo_.setItemData(combo_.count() - 1, QVariant::fromValue(record), kRecordRole);
  if (!first) return;
  combo_.setCurrentIndex(-1);
  if (combo_.isEditable()) combo_.setEditText(typed);
}

TFMRecordStrings ItemRecords(const QListWidget& list) {
  TFMRecordStrings out;
  for (int i = 0; i < list.count(); ++i)
    if (TFMRecordPtr record = ItemRecord(list.item(i))) out.Add(record->IEN, record);
  return out;
}

TFMRecordStrings ItemRecords(const QComboBox& combo) {
  TFMRecordStrings out;
  for (int i = 0; i < combo.count(); ++i)
    if (TFMRecordPtr record = ItemRecord(combo, i)) out.Add(record->IEN, record);
  return out;
}

}  // namespace zepa::datadict
