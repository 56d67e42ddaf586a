/*
 * Decodes the blocks of a listed or found result into records. Identifier values are located by
 * arithmetic from the block's layout line, while write identifiers carry their own entry number
 * and count and are matched to records that already exist. The records must therefore be in the
 * list before ReadWriteIdentifiers runs.
 */
#include "client/datadict/entry_reader.h"

#include "client/datadict/iens.h"

namespace zepa::datadict {

void StoreFieldValue(TFMRecordObj& record, const QString& fieldNumber, const QString& value,
                     bool internal, const QString& parentIENS) {
  TFMFieldObj* field = record.FieldByNumber(fieldNumber);
  if (!field) {
    auto made = std::make_unique<TFMFieldObj>();
    made->FieldNumber = fieldNumber;
    field = &record.AddField(std::move(made));
  }
  // Set on existing fields as well. IEN 5 with parent "3," gives "5,3,".
  field->SetIENS(record.IEN + QLatin1Char(',') + parentIENS);
  (internal ? field->InternalValue : field->ExternalValue) = value;
}

IdentifierLayout ReadIdentifierLayout(const QStringList& lines) {
  IdentifierLayout layout;
  layout.begin = int(lines.indexOf(kBeginIDValues));
  if (layout.begin >= 0 && layout.begin + 1 < lines.size()) {
    const QString& line = lines[layout.begin + 1];
    layout.fields = Piece(line, 1).split(QLatin1Char(';'));
    layout.count = PieceCountValue(line, 2);
  }
  return layout;
}

QStringList EntryBlock(const QStringList& lines, int begin, int count, int entry,
                       const QString& end) {
  QStringList block;
  const int first = begin + 2 + count * (entry - 1);
  for (int k = 0; k < count && first + k < lines.size(); ++k) {
    const QString& line = lines[first + k];
    if (line == end) break;
    block.append(line);
  }
  return block;
}

void ReadIdentifierValues(TFMRecordObj& record, const QStringList& lines,
                          const IdentifierLayout& layout, int entry, bool internal,
                          const QString& parentIENS) {
  // Without an identifier block the count is 0, so no values come back and the record stays as it
  // is.
  const QStringList values = EntryBlock(lines, layout.begin, layout.count, entry, kEndIDValues);
  for (int k = 0; k < values.size(); ++k)
    StoreFieldValue(record, layout.fields.value(k), values[k], internal, parentIENS);
}

QStringList EntryNumbers(const QStringList& lines) {
  QStringList iens;
  int at = int(lines.indexOf(kBeginIENs));
  if (at < 0) return iens;
  for (++at; at < lines.size() && lines[at] != kEndIENs; ++at) iens.append(lines[at]);
  return iens;
}

void ReadWriteIdentifiers(const QStringList& lines, int start, const TFMRecordStrings& records) {
  int at = start + 1;
  while (at < lines.size() && lines[at] != kEndWIDValues) {
    const QString& header = lines[at++];
    if (Piece(header, 1) != QLatin1String("WID")) continue;
    const int count = PieceCountValue(header, 3);
    TFMRecordPtr record = FindRecord(records, Piece(header, 2));
    // The lines are consumed even without a record; otherwise the text of an unlisted entry would
    // be examined as headers.
    for (int k = 0; k < count && at < lines.size(); ++k, ++at)
      if (record) record->WriteIDs.append(lines[at]);
  }
}

QString DisplayLine(const TFMRecordObj& record, const QStringList& displayFields, bool internal) {
  QString text;
  for (const QString& number : displayFields)
    if (const TFMFieldObj* field = record.FieldByNumber(number))
      text += (internal ? field->InternalValue : field->ExternalValue) + QStringLiteral("    ");
  // Drops the separator after the last value; text that is still empty stays empty.
  text.chop(4);
  return text;
}

TFMRecordPtr FindRecord(const TFMRecordStrings& records, const QString& ien) {
  // An empty number finds nothing, even if the list has an empty line.
  if (ien.isEmpty()) return nullptr;
  const int at = records.IndexOf(ien);
  return at < 0 ? nullptr : records.Record(at);
}

}  // namespace zepa::datadict
