// Writing the list parameter of a data-dictionary call: named subscripts travel as M string
// literals ("FILE" as "\"FILE\""), numbered ones bare.
#pragma once

#include <QString>
#include <QStringList>

class TMult;
class TParamRecord;

namespace zepa::datadict {

// The text as an M string literal: in double quotes, with inner double quotes doubled.
QString Quoted(const QString& text);
// Every nonempty field number followed by ";" (".01;2;").
QString FieldsValue(const QStringList& fieldNumbers);

class ListParam {
 public:
  // Makes `record` a list parameter.
  explicit ListParam(TParamRecord& record);

  // "NAME" = value.
  void Set(const QString& name, const QString& value);
  // "NAME","KEY" = value.
  void Set(const QString& name, const QString& key, const QString& value);
  // A bare subscript such as 3 or 3,1.
  void SetBare(const QString& subscript, const QString& value);

 private:
  TMult& mult_;
};

}  // namespace zepa::datadict
