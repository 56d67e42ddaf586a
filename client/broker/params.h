// The parameters of a remote procedure call: TParams (the ordered list a broker owns as Param),
// TParamRecord (one parameter) and TMult (the subscripted list of a list parameter).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "common/wire.h"

enum class TParamType : unsigned char { literal = 0, reference = 1, list = 2, undefined = 3 };

// Subscripts with their values, kept in the order in which each subscript was first set;
// subscripts are compared without regard to letter case.
class TMult : public QObject {
  Q_OBJECT
 public:
  explicit TMult(QObject* parent = nullptr);

  // The value of the subscript; a missing subscript throws std::out_of_range whose text names
  // the list, e.g. "RPCBroker1.Param[0].Mult[X]\r\nis undefined".
  QString Item(const QString& subscript) const;
  // Replaces the value of an existing subscript, else appends the subscript.
  void setItem(const QString& subscript, const QString& value);

  int Count() const { return static_cast<int>(entries_.size()); }
  QString First() const;
  QString Last() const;
  // The neighbour of the subscript in list order (next for direction > 0, previous for < 0);
  // an empty subscript gives First for direction >= 1 and Last for direction <= 0.
  QString Order(const QString& subscript, int direction) const;
  int Position(const QString& subscript) const;  // -1 when missing

  void Assign(const TMult& source);
  void Assign(const QStringList& lines);  // line i becomes subscript "i"
  void Clear();

  // The entry at a position in list order (0 <= position < Count).
  const QString& SubscriptAt(int position) const { return entries_[size_t(position)].subscript; }
  const QString& ValueAt(int position) const { return entries_[size_t(position)].value; }

 private:
  struct Entry {
    QString subscript, value;
  };
  static QString Key(const QString& subscript) { return subscript.toCaseFolded(); }
  QString ListName() const;

  std::vector<Entry> entries_;
  QHash<QString, int> positions_;  // case-folded subscript -> position
};

class TParamRecord : public QObject {
  Q_OBJECT
 public:
  explicit TParamRecord(QObject* parent = nullptr);

  TMult& Mult() { return *mult_; }
  const TMult& Mult() const { return *mult_; }
  const QString& Value() const { return value_; }
  void setValue(const QString& value) { value_ = value; }
  TParamType Kind() const { return kind_; }
  void setKind(TParamType kind) { kind_ = kind; }

 private:
  TMult* mult_;  // a child named "Mult"
  QString value_;
  TParamType kind_ = TParamType::undefined;
};

class TParams : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxCount = 65535;

  explicit TParams(QObject* parent = nullptr);
  ~TParams() override;

  // The record at index, made (undefined, empty) when the slot is empty; the list grows with
  // empty slots up to index. Throws std::out_of_range outside 0..kMaxCount-1.
  TParamRecord& operator[](int index);
  int Count() const { return static_cast<int>(slots_.size()); }
  int IndexOf(const TParamRecord* record) const;  // -1 when not in this list

  void Clear();
  void Assign(const TParams& source);

  // The wire form of the list, in index order. List parameters are prepared as they are sent:
  // Value becomes ".x" and an empty list value becomes the byte 0x01. Raises EBrokerError when
  // a text holds a character that cannot travel.
  std::vector<zepa::wire::Param> WireParams();

 private:
  std::vector<TParamRecord*> slots_;  // children; nullptr for an empty slot
};
