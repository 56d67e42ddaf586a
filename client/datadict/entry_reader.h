// The parts of a listed or found result that the lister and the finder read alike: the
// identifier and write-identifier blocks, field values and display lines.
#pragma once

#include <QString>
#include <QStringList>

#include "client/datadict/record_strings.h"

namespace zepa::datadict {

inline const QString kMisc = QStringLiteral("[Misc]");
inline const QString kBeginIENs = QStringLiteral("BEGIN_IENs");
inline const QString kEndIENs = QStringLiteral("END_IENs");
inline const QString kBeginIDValues = QStringLiteral("BEGIN_IDVALUES");
inline const QString kEndIDValues = QStringLiteral("END_IDVALUES");
inline const QString kBeginIXValues = QStringLiteral("BEGIN_IXVALUES");
inline const QString kEndIXValues = QStringLiteral("END_IXVALUES");
inline const QString kBeginWIDValues = QStringLiteral("BEGIN_WIDVALUES");
inline const QString kEndWIDValues = QStringLiteral("END_WIDVALUES");

// Stores a value of the record's field (made when missing) as its internal or external value;
// the field's IENS is the record's IEN, "," and `parentIENS`.
void StoreFieldValue(TFMRecordObj& record, const QString& fieldNumber, const QString& value,
                     bool internal, const QString& parentIENS);

// The identifier block: the field list and the number of values per entry, from the line after
// "BEGIN_IDVALUES"; no fields and 0 without the block.
struct IdentifierLayout {
  int begin = -1;  // index of "BEGIN_IDVALUES"
  QStringList fields;
  int count = 0;
};
IdentifierLayout ReadIdentifierLayout(const QStringList& lines);

// Each entry's block of `count` lines after the line that follows `begin` (entry counted from
// 1), stopping at `end` or the last line.
QStringList EntryBlock(const QStringList& lines, int begin, int count, int entry,
                       const QString& end);

// The identifier values of one entry into the record's fields.
void ReadIdentifierValues(TFMRecordObj& record, const QStringList& lines,
                          const IdentifierLayout& layout, int entry, bool internal,
                          const QString& parentIENS);

// The entry numbers between "BEGIN_IENs" and "END_IENs".
QStringList EntryNumbers(const QStringList& lines);

// The write-identifier blocks after `start` ("BEGIN_WIDVALUES") into the listed records;
// blocks of entries that are not listed are skipped.
void ReadWriteIdentifiers(const QStringList& lines, int start, const TFMRecordStrings& records);

// The values of the display fields the record has, four spaces between them.
QString DisplayLine(const TFMRecordObj& record, const QStringList& displayFields, bool internal);

// The record attached to the first line equal to `ien`, or none.
TFMRecordPtr FindRecord(const TFMRecordStrings& records, const QString& ien);

}  // namespace zepa::datadict
