/*
 * Builds the parameter list of a search, sends it through the broker and turns the answer lines
 * into records, or into one entry number for the single-match call. Both searches discard old
 * errors first, check the required properties before StartCall, and hand the answer to
 * ReadResultSections last. Find starts a fresh list, while Fetch does not empty RecordList or the
 * target, so calling it directly adds to what they hold. The same record object goes to RecordList
 * and to the item target.
 */
#include "client/datadict/finder.h"

#include "client/datadict/ddr_params.h"
#include "client/datadict/entry_reader.h"
#include "client/datadict/iens.h"

using namespace zepa::datadict;

// The result does not depend on how the set was put together: fnfXactMatch | fnfAllowNumeric
// (0x11) gives "AX". An empty set gives an empty string, and both BuildParams then leave FLAGS
// out.
QString zepa::datadict::FinderFlagLetters(TFinderFlags flags) {
  QString letters;
  if (flags & fnfAllowNumeric) letters += QLatin1Char('A');
  if (flags & fnfMultipleIndex) letters += QLatin1Char('M');
  if (flags & fnfOnlyExact) letters += QLatin1Char('O');
  if (flags & fnfQuickLookup) letters += QLatin1Char('Q');
  if (flags & fnfXactMatch) letters += QLatin1Char('X');
  return letters;
}

// --- TFMFinder -------------------------------------------------------------------------------

TFMFinder::TFMFinder(QObject* parent) : TFMAccess(parent) {}

void TFMFinder::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

std::vector<TFMAccess::Required> TFMFinder::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}, {Value.isEmpty(), " Value"}};
}

void TFMFinder::Find(TFMItemTarget* target) {
  // Both lists are emptied before the request, so a search that fails does not leave the previous
  // matches standing.
  RecordList.Clear();
  if (target) target->ClearItems();
  Fetch(target);
}

void TFMFinder::Fetch(TFMItemTarget* target) {
  // ReadResults only ever sets this to true, so it has to be reset for each request.
  MoreAvailable = false;
  DiscardErrors();
  CheckBrokerLink();
  BuildParams();
  RPCBroker()->Call();
  const QStringList lines = RPCBroker()->Results();
  ReadResults(lines, target);
  ReadResultSections(lines);
}

void TFMFinder::BuildParams() {
  CheckRequiredProperties();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR FINDER"));
  ListParam p(broker.Param()[0]);
  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("FIELDS"), FieldsValue(FieldNumbers));
  p.Set(QStringLiteral("VALUE"), Value);
  const QString flags = FinderFlagLetters(FinderFlags);
  if (!flags.isEmpty()) p.Set(QStringLiteral("FLAGS"), flags);
  if (!Screen.isEmpty()) p.Set(QStringLiteral("SCREEN"), Screen);
  if (!FMIndex.isEmpty()) p.Set(QStringLiteral("XREF"), FMIndex);
  QString options;
  if (!Identifier.isEmpty()) {
    p.Set(QStringLiteral("ID"), Identifier);
    options = QStringLiteral("WID");
  }
  // An Identifier asks for "WID" even without foReturnWriteIDs. Both places assign rather than
  // append, so having both still sends a single "WID".
  if (FinderOptions & foReturnWriteIDs) options = QStringLiteral("WID");
  if (!options.isEmpty()) p.Set(QStringLiteral("OPTIONS"), options);
  if (!iens_.isEmpty()) p.Set(QStringLiteral("IENS"), iens_);
  if (!Number.isEmpty()) p.Set(QStringLiteral("MAX"), Number);
}

void TFMFinder::ReadResults(const QStringList& lines, TFMItemTarget* target) {
  // The call to first() below needs at least one line; an empty answer adds no records.
  if (lines.isEmpty()) return;
  const IdentifierLayout ids = ReadIdentifierLayout(lines);
  if (lines.first() == kMisc) MoreAvailable = true;
  const QStringList iens = EntryNumbers(lines);
  // j counts entries from 1, as passed to ReadIdentifierValues, while the list counts from 0:
  // entry 1 takes iens[0].
  for (int j = 1; j <= iens.size(); ++j) {
    auto record = std::make_shared<TFMRecordObj>();
    record->IEN = iens[j - 1];
    if (ids.count > 0) ReadIdentifierValues(*record, lines, ids, j, false, iens_);
    RecordList.Add(record->IEN, record);
    if (target) target->AddItem(DisplayText(*record), record);
  }
  // This step works on the records in RecordList, so it follows the loop that adds them.
  const int wid = int(lines.indexOf(kBeginWIDValues));
  if (wid >= 0) ReadWriteIdentifiers(lines, wid, RecordList);
}

QString TFMFinder::DisplayText(const TFMRecordObj& record) const {
  return DisplayLine(record, DisplayFields, false);
}

TFMRecordPtr TFMFinder::FindRecord(const QString& ien) const {
  return zepa::datadict::FindRecord(RecordList, ien);
}

// --- TFMFindOne ------------------------------------------------------------------------------

TFMFindOne::TFMFindOne(QObject* parent) : TFMAccess(parent) {}

void TFMFindOne::SetIENS(const QString& iens) {
  iens_ = NormalizeIENS(iens);
}

std::vector<TFMAccess::Required> TFMFindOne::RequiredProperties() const {
  return {{FileNumber.isEmpty(), " File Number"}, {Value.isEmpty(), " Value"}};
}

void TFMFindOne::BuildParams() {
  CheckBrokerLink();
  CheckRequiredProperties();
  TRPCBroker& broker = StartCall(QStringLiteral("DDR FIND1"));
  ListParam p(broker.Param()[0]);
  p.Set(QStringLiteral("FILE"), FileNumber);
  p.Set(QStringLiteral("VALUE"), Value);
  if (!iens_.isEmpty()) p.Set(QStringLiteral("IENS"), iens_);
  const QString flags = FinderFlagLetters(FinderFlags);
  if (!flags.isEmpty()) p.Set(QStringLiteral("FLAGS"), flags);
  if (!Screen.isEmpty()) p.Set(QStringLiteral("SCREEN"), Screen);
  if (!FMIndex.isEmpty()) p.Set(QStringLiteral("XREF"), FMIndex);
  if (FindOneOptions & foRecall) p.Set(QStringLiteral("OPTIONS"), QStringLiteral("R"));
}

QString TFMFindOne::FindIEN() {
  DiscardErrors();
  BuildParams();
  RPCBroker()->Call();
  const QStringList lines = RPCBroker()->Results();
  // value(0) gives an empty string when no line came back, which differs from the "0" of a search
  // without a match.
  const QString ien = lines.value(0);
  ReadResultSections(lines);
  return ien;
}
