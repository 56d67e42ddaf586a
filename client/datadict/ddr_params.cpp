/*
 * Writes subscripts and values straight into a parameter record, which therefore has to outlive
 * the ListParam built on it.
 */
#include "client/datadict/ddr_params.h"

#include "client/broker/params.h"

namespace zepa::datadict {

QString Quoted(const QString& text) {
  QString inner = text;
  // Inner quotes are doubled before the outer pair is added, so the outer pair stays single: a"b
  // becomes "a""b".
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString FieldsValue(const QStringList& fieldNumbers) {
  QString out;
  for (const QString& number : fieldNumbers)
    if (!number.isEmpty()) out += number + QLatin1Char(';');
  return out;
}

ListParam::ListParam(TParamRecord& record) : mult_(record.Mult()) {
  record.setKind(TParamType::list);
}

void ListParam::Set(const QString& name, const QString& value) {
  mult_.setItem(Quoted(name), value);
}

void ListParam::Set(const QString& name, const QString& key, const QString& value) {
  // The comma stays outside the quotes, which makes two subscripts instead of one.
  mult_.setItem(Quoted(name) + QLatin1Char(',') + Quoted(key), value);
}

void ListParam::SetBare(const QString& subscript, const QString& value) {
  mult_.setItem(subscript, value);
}

}  // namespace zepa::datadict
