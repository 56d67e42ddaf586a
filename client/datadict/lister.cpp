/*
 * Builds a "DDR LISTER" call from the public properties, sends it through the broker and turns the
 * result lines into records. FetchList and FetchMore set the starting point and both go through
 * Fetch, which builds, calls and then parses. Each record goes into RecordList and, with its
 * display line, into the target when there is one. Parsing also leaves the next page's start in
 * MoreFrom and MoreFromIEN, which FetchMore copies to SentFrom and SentFromIEN before the next
 * call.
 */
#include "client/datadict/lister.h"

#include "client/datadict/ddr_params.h"
#include "client/datadict/entry_reader.h"
#include "client/datadict/iens.h"

using namespace zepa::datadict;

namespace {

const QString kBeginData = QStringLiteral("[BEGIN_diDATA]");
const QString kEndData = QStringLiteral("[END_diDATA]");

}  // namespace

TFMLister::TFMLister(QObject* parent) : TFMAccess(parent) {}

void TFMLister::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

std::vector<TFMAccess::Required> TFMLister::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}};
}

void TFMLister::FetchList(TFMItemTarget* target) {
  SentFrom.clear();
  SentFromIEN.clear();
  RecordList.Clear();
  if (target) target->ClearItems();
  Fetch(target);
}

// Call this only while MoreAvailable is true. After the last page both "from" values are empty, so
// no FROM would be sent and the list would start over, appended to the records already held.
void TFMLister::FetchMore(TFMItemTarget* target) {
  SentFrom = MoreFrom;
  SentFromIEN = MoreFromIEN;
  Fetch(target);
}

void TFMLister::Fetch(TFMItemTarget* target) {
  // ReadMisc only sets this to true, so it must be reset before each call or the last page would
  // still offer more.
  MoreAvailable = false;
  DiscardErrors();
  CheckBrokerLink();
  BuildParams();
  RPCBroker()->Call();
  const QStringList lines = RPCBroker()->Results();
  ReadPackedResults(lines, target);
  ReadResultSections(lines);
}

void TFMLister::BuildParams() {
  CheckRequiredProperties();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR LISTER"));
  ListParam p(broker.Param()[0]);
  // The letters join in this fixed order: lfInternal with loPackedResults sends "IP".
  flags_.clear();
  if (ListerFlags & lfInternal) flags_ += QLatin1Char('I');
  if (ListerFlags & lfBackwards) flags_ += QLatin1Char('B');
  if (ListerOptions & loPackedResults) flags_ += QLatin1Char('P');
  if (ListerOptions & loQuickList) flags_ += QLatin1Char('Q');
  options_.clear();

  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("FIELDS"), FieldsValue(FieldNumbers));
  if (!flags_.isEmpty()) p.Set(QStringLiteral("FLAGS"), flags_);
  if (!Identifier.isEmpty()) {
    p.Set(QStringLiteral("ID"), Identifier);
    options_ += QStringLiteral("WID");
  }
  if (!iens_.isEmpty()) p.Set(QStringLiteral("IENS"), iens_);
  if (!Number.isEmpty()) p.Set(QStringLiteral("MAX"), Number);
  if (!PartList.isEmpty()) p.Set(QStringLiteral("PART"), PartList.first());
  if (!Screen.isEmpty()) p.Set(QStringLiteral("SCREEN"), Screen);
  if (!FMIndex.isEmpty()) p.Set(QStringLiteral("XREF"), FMIndex);
  if (!SentFrom.isEmpty()) p.Set(QStringLiteral("FROM"), SentFrom.first());
  if (!SentFromIEN.isEmpty()) p.Set(QStringLiteral("FROM"), QStringLiteral("IEN"), SentFromIEN);
  // A set Identifier has already added "WID"; the test keeps it from being sent twice. With
  // loReturnIXValues as well, the value becomes "WIDIX".
  if ((ListerOptions & loReturnWriteIDs) && !options_.contains(QLatin1String("WID")))
    options_ += QStringLiteral("WID");
  if ((ListerOptions & loReturnIXValues) && !options_.contains(QLatin1String("IX")))
    options_ += QStringLiteral("IX");
  p.Set(QStringLiteral("OPTIONS"), options_);
}

int TFMLister::ReadMisc(const QStringList& lines) {
  if (lines.first() != kMisc) return 0;
  const QString paging = lines.value(1);
  MoreFrom.append(Piece(paging, 2));
  MoreFromIEN = Piece(paging, 3);
  MoreAvailable = true;
  return 2;
}

void TFMLister::AddRecord(const TFMRecordPtr& record, TFMItemTarget* target) {
  RecordList.Add(record->IEN, record);
  if (target) target->AddItem(DisplayText(*record), record);
}

void TFMLister::ReadPackedResults(const QStringList& lines, TFMItemTarget* target) {
  // A page without a paging block is the last one; nothing stale may be sent back as "from".
  MoreFrom.clear();
  MoreFromIEN.clear();
  if (lines.isEmpty()) return;
  if (!(ListerOptions & loPackedResults)) {
    ReadUnpackedResults(lines, target);
    return;
  }
  int at = ReadMisc(lines);
  // value() yields an empty string past the end, so a result that stops after the paging block
  // adds no records.
  if (lines.value(at) != kBeginData) return;
  // A block without its end marker is read up to the last line.
  for (++at; at < lines.size() && lines[at] != kEndData; ++at) {
    auto record = std::make_shared<TFMRecordObj>();
    record->IEN = Piece(lines[at], 1);
    ReadPackedFields(*record, lines[at]);
    if (ListerOptions & loReturnWriteIDs) ReadPackedWriteIDs(*record, lines[at]);
    AddRecord(record, target);
  }
}

// Piece 1 is the IEN, so fields start at piece 2 in FieldNumbers order. With the fields ".01", ""
// and ".02", the line "5^A^B" stores A in .01 and B in .02; advancing for the empty number would
// shift the rest.
void TFMLister::ReadPackedFields(TFMRecordObj& record, const QString& line) const {
  int piece = 2;
  for (const QString& number : FieldNumbers) {
    if (number.isEmpty()) continue;  // not sent, so no piece of its own
    StoreFieldValue(record, number, Piece(line, piece++), ListerFlags.testFlag(lfInternal), iens_);
  }
}

void TFMLister::ReadPackedWriteIDs(TFMRecordObj& record, const QString& line) const {
  // The start follows the semicolons in the FIELDS value as sent: two of them make piece 4 the
  // first write identifier, and the rest of the line follows.
  const int fields = int(FieldsValue(FieldNumbers).count(QLatin1Char(';')));
  for (int piece = fields + 2; piece <= PieceCount(line); ++piece)
    record.WriteIDs.append(Piece(line, piece));
}

void TFMLister::ReadUnpackedResults(const QStringList& lines, TFMItemTarget* target) {
  const IdentifierLayout ids = ReadIdentifierLayout(lines);
  idFields_ = ids.fields;
  idCount_ = ids.count;
  const int ix = int(lines.indexOf(kBeginIXValues));
  // The line after the index marker holds the number of index values per entry; a missing block or
  // a non-numeric count gives 0, and ReadIXValues is then skipped.
  ixCount_ = ix >= 0 ? qMax(0, lines.value(ix + 1).toInt()) : 0;
  // The returned offset is not needed, because the readers here get the whole result.
  ReadMisc(lines);
  const QStringList iens = EntryNumbers(lines);
  // Entries are counted from 1 for the block readers, while the IEN list starts at 0.
  for (int j = 1; j <= iens.size(); ++j) {
    auto record = std::make_shared<TFMRecordObj>();
    record->IEN = iens[j - 1];
    if (ixCount_ > 0) ReadIXValues(*record, lines, ix, j);
    if (idCount_ > 0) ReadIDValues(*record, lines, ids.begin, j);
    AddRecord(record, target);
  }
  const int wid = int(lines.indexOf(kBeginWIDValues));
  // This must come after the loop, because the write identifiers go to records already in
  // RecordList.
  if (wid >= 0) ReadWIDValues(lines, wid);
}

void TFMLister::ReadIXValues(TFMRecordObj& record, const QStringList& lines, int start,
                             int entry) const {
  const QStringList values = EntryBlock(lines, start, ixCount_, entry, kEndIXValues);
  (ListerFlags.testFlag(lfInternal) ? record.IXInternalValues : record.IXValues).append(values);
}

void TFMLister::ReadIDValues(TFMRecordObj& record, const QStringList& lines, int start,
                             int entry) const {
  ReadIdentifierValues(record, lines, {start, idFields_, idCount_}, entry,
                       ListerFlags.testFlag(lfInternal), iens_);
}

void TFMLister::ReadWIDValues(const QStringList& lines, int start) {
  ReadWriteIdentifiers(lines, start, RecordList);
}

QString TFMLister::DisplayText(const TFMRecordObj& record) const {
  return DisplayLine(record, DisplayFields, ListerFlags.testFlag(lfInternal));
}

TFMRecordPtr TFMLister::FindRecord(const QString& ien) const {
  return zepa::datadict::FindRecord(RecordList, ien);
}

// The paging position comes along, so FetchMore here continues after the other lister's last page.
// RecordList, MoreAvailable and the Sent values are not copied.
void TFMLister::CopyFrom(const TFMLister& other) {
  FileNumber = other.FileNumber;
  SetIENS(other.IENS());
  ListerFlags = other.ListerFlags;
  Number = other.Number;
  MoreFrom = other.MoreFrom;
  PartList = other.PartList;
  FMIndex = other.FMIndex;
  Screen = other.Screen;
  Identifier = other.Identifier;
  MoreFromIEN = other.MoreFromIEN;
  DisplayFields = other.DisplayFields;
  FieldNumbers = other.FieldNumbers;
  setRPCBroker(other.RPCBroker());
  ListerOptions = other.ListerOptions;
}
