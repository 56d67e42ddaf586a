#include "client/datadict/gui/item_targets.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>

namespace zepa::datadict {
namespace {

// Sorted lists order their items without regard to case ("alpha clinic" before "Beta Clinic"),
// and items equal but for case in a steady order.
bool CaselessLess(const QString& a, const QString& b) {
  const int order = a.compare(b, Qt::CaseInsensitive);
  return order != 0 ? order < 0 : a < b;
}

class CaselessListItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  bool operator<(const QListWidgetItem& other) const override {
    return CaselessLess(text(), other.text());
  }
};

class CaselessComboItem : public QStandardItem {
 public:
  using QStandardItem::QStandardItem;
  bool operator<(const QStandardItem& other) const override {
    return CaselessLess(text(), other.text());
  }
};

}  // namespace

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
  auto* item = new CaselessListItem(text);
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
  auto* item = new CaselessComboItem(text);
  item->setData(QVariant::fromValue(record), kRecordRole);
  // The combo box's own item model, which takes the item.
  qobject_cast<QStandardItemModel*>(combo_.model())->appendRow(item);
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
