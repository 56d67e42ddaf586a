// List boxes and combo boxes as the targets of listers and finders: each item carries its
// shared record in its data, so the record lives as long as the item does.
#pragma once

#include <QMetaType>

#include "client/datadict/record_strings.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;

Q_DECLARE_METATYPE(TFMRecordPtr)

namespace zepa::datadict {

inline constexpr int kRecordRole = Qt::UserRole + 1;

TFMRecordPtr ItemRecord(const QListWidgetItem* item);
TFMRecordPtr ItemRecord(const QComboBox& combo, int index);

class ListWidgetTarget : public TFMItemTarget {
 public:
  explicit ListWidgetTarget(QListWidget& list) : list_(list) {}
  void ClearItems() override;
  void AddItem(const QString& text, const TFMRecordPtr& record) override;

 private:
  QListWidget& list_;
};

class ComboBoxTarget : public TFMItemTarget {
 public:
  explicit ComboBoxTarget(QComboBox& combo) : combo_(combo) {}
  void ClearItems() override;
  void AddItem(const QString& text, const TFMRecordPtr& record) override;

 private:
  QComboBox& combo_;
};

// The records of the items, in item order, under their IENs.
TFMRecordStrings ItemRecords(const QListWidget& list);
TFMRecordStrings ItemRecords(const QComboBox& combo);

}  // namespace zepa::datadict
