// Lines with a shared record attached to each: a lister's RecordList (IEN per line) and the
// target lists that show listed entries (display line per line).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "client/datadict/value_objects.h"

// Where a lister or finder puts the entries it reads. List boxes and combo boxes have their
// own implementations; TFMRecordStrings is the plain one.
class TFMItemTarget {
 public:
  virtual ~TFMItemTarget() = default;
  virtual void ClearItems() = 0;
  virtual void AddItem(const QString& text, const TFMRecordPtr& record) = 0;
};

class TFMRecordStrings : public TFMItemTarget {
 public:
  int Count() const { return int(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  const QString& String(int index) const { return items_[size_t(index)].text; }
  const TFMRecordPtr& Record(int index) const { return items_[size_t(index)].record; }
  // The first line equal to `text`, or -1.
  int IndexOf(const QString& text) const;
  QStringList Strings() const;

  void Add(const QString& text, const TFMRecordPtr& record) { items_.push_back({text, record}); }
  void Clear() { items_.clear(); }

  void ClearItems() override { Clear(); }
  void AddItem(const QString& text, const TFMRecordPtr& record) override { Add(text, record); }

 private:
  struct Item {
    QString text;
    TFMRecordPtr record;
  };
  std::vector<Item> items_;
};
