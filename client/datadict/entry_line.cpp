/*
 * Flattens loaded data-dictionary entries into "^"-separated lines. EntryLine picks the layout by
 * the component's class, while the lister functions work on RecordList, which FetchAllEntryLines
 * first fills page by page. An index out of range, another kind of component or a failed search
 * gives an empty string.
 */
#include "client/datadict/entry_line.h"

#include "client/datadict/gets.h"
#include "client/datadict/iens.h"
#include "client/datadict/lister.h"

namespace {

QString GetsLine(const TFMGets& gets, int index) {
  if (index < 0 || index >= int(gets.FieldList().size())) return {};
  const TFMFieldObj& field = *gets.FieldList()[size_t(index)];
  return QStringList{gets.FileNumber, field.IENS(), field.FieldNumber, field.InternalValue,
                     field.ExternalValue}
      .join(QLatin1Char('^'));
}

QString ListerLine(const TFMLister& lister, int index) {
  if (index < 0 || index >= lister.RecordList.Count()) return {};
  const TFMRecordObj& record = *lister.RecordList.Record(index);
  // The flag decides for the whole line: record 12 with two fields gives 12^A^B, with A and B both
  // internal or both external values.
  const bool internal = lister.ListerFlags.testFlag(lfInternal);
  QStringList values;
  for (const auto& field : record.Fields())
    values.append(internal ? field->InternalValue : field->ExternalValue);
  return record.IEN + QLatin1Char('^') + values.join(QLatin1Char('^'));
}

}  // namespace

QString EntryLine(const QObject* component, int index) {
  if (auto* gets = qobject_cast<const TFMGets*>(component)) return GetsLine(*gets, index);
  if (auto* lister = qobject_cast<const TFMLister*>(component)) return ListerLine(*lister, index);
  return {};
}

// Piece 1 is the record's IEN and field values start at piece 2; the first match wins.
QString FindEntryLine(const TFMLister& lister, const QString& value, int piece) {
  for (int i = 0; i < lister.RecordList.Count(); ++i) {
    const QString line = ListerLine(lister, i);
    if (zepa::datadict::Piece(line, piece) == value) return line;
  }
  return {};
}

QStringList FetchAllEntryLines(TFMLister& lister) {
  // Pages are read until the server says there are no more; the bound only stops a server that
  // keeps saying so.
  constexpr int kMaxPages = 1000;
  lister.FetchList(nullptr);
  // FetchList was page 1, so at most 999 FetchMore calls follow. At the bound the records read so
  // far are still returned.
  for (int page = 1; lister.MoreAvailable && page < kMaxPages; ++page) lister.FetchMore(nullptr);
  QStringList lines;
  for (int i = 0; i < lister.RecordList.Count(); ++i) lines << ListerLine(lister, i);
  return lines;
}
