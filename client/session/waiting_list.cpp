/*
 * Reads the waiting list as two listings of the same file, one with shown values and one with
 * internal values, and joins them by entry number into WaitingEntry records. Closing an entry is a
 * separate call whose answer becomes either an empty string or a reason to show.
 */
#include "client/session/waiting_list.h"

#include <QHash>

#include "client/broker/broker.h"
#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/lister.h"
#include "client/session/convert_error.h"
#include "client/session/fm_dates.h"
#include "client/session/sc_params.h"
#include "common/dd_numbers.h"

namespace zepa::session {
namespace {

namespace waiting = dd_numbers::team_waiting_list;

// The server's error for a file its dictionary does not hold.
const QString kNoSuchFile = QStringLiteral("401");

// Only the day is kept: "3240115.0930" is cut at the point and converted as "3240115". Empty or
// unconvertible text gives an invalid date, which DaysWaiting reports as -1.
QDate DateOf(const QString& internal) {
  try {
    return internal.isEmpty() ? QDate() : FMDateToDate(internal.section(QLatin1Char('.'), 0, 0));
  } catch (const EConvertError&) {
    return {};
  }
}

// The lister's lines, or nothing when the file is missing.
std::optional<QStringList> ListEntries(TRPCBroker& broker, bool internal) {
  TFMLister lister;
  lister.setRPCBroker(&broker);
  lister.FileNumber = kWaitingListFile;
  lister.FMIndex = QStringLiteral("#");
  // This order fixes the piece numbers in ReadWaitingList. Piece 1 is the entry number, so
  // kPatient is piece 2 and kDispositionBy piece 10.
  lister.FieldNumbers = {
      waiting::kPatient,      waiting::kTeam,    waiting::kPosition,    waiting::kDateEntered,
      waiting::kEnteredBy,    waiting::kComment, waiting::kDisposition, waiting::kDispositionDate,
      waiting::kDispositionBy};
  lister.ListerOptions = loPackedResults;
  if (internal) lister.ListerFlags = lfInternal;
  const QStringList lines = FetchAllEntryLines(lister);
  for (const auto& error : lister.Errors())
    if (error->ErrorNumber == kNoSuchFile && error->FileNumber == kWaitingListFile)
      return std::nullopt;
  if (!lister.Errors().empty()) lister.ShowErrors();
  return lines;
}

}  // namespace

int WaitingEntry::DaysWaiting(const QDate& today) const {
  if (!Entered.isValid()) return -1;
  // An entry closed without a usable closing date is counted up to today, like an open one.
  return int(Entered.daysTo(Open() || !Closed.isValid() ? today : Closed));
}

std::optional<QVector<WaitingEntry>> ReadWaitingList(TRPCBroker& broker) {
  const std::optional<QStringList> shown = ListEntries(broker, false);
  if (!shown) return std::nullopt;
  const std::optional<QStringList> stored = ListEntries(broker, true);
  if (!stored) return std::nullopt;
  QHash<QString, QString> internal;
  for (const QString& line : *stored) internal.insert(Piece(line, 1), line);
  QVector<WaitingEntry> out;
  for (const QString& line : *shown) {
    // An entry found only in the first listing gets an empty line here, so its entry numbers and
    // dates stay empty.
    const QString in = internal.value(Piece(line, 1));
    WaitingEntry e;
    e.Ien = Piece(line, 1);
    e.PatientName = Piece(line, 2);
    e.TeamName = Piece(line, 3);
    e.PositionName = Piece(line, 4);
    e.EnteredBy = Piece(line, 6);
    e.Comment = Piece(line, 7);
    e.DispositionText = Piece(line, 8);
    e.ClosedBy = Piece(line, 10);
    e.PatientIEN = Piece(in, 2);
    e.TeamIEN = Piece(in, 3);
    e.PositionIEN = Piece(in, 4);
    e.Entered = DateOf(Piece(in, 5));
    e.Disposition = Piece(in, 8);
    e.Closed = DateOf(Piece(in, 9));
    out << e;
  }
  return out;
}

QString CloseWaitingEntry(TRPCBroker& broker, const QString& entry, const QString& disposition) {
  broker.setClearParameters(true);
  broker.setRemoteProcedure(QStringLiteral("SCMC WAIT LIST CLOSE"));
  ScList(broker)
      .Set(QStringLiteral("ENTRY"), entry)
      .Set(QStringLiteral("DISPOSITION"), disposition);
  broker.Call();
  // value(0) is empty when no line came back, so a silent server counts as a refusal with the
  // general text. Otherwise piece 1 is the outcome and piece 2 the reason.
  const QString answer = broker.Results().value(0);
  if (Piece(answer, 1) == QLatin1String("1")) return {};
  const QString why = Piece(answer, 2);
  return why.isEmpty() ? QStringLiteral("The server did not close the entry.") : why;
}

}  // namespace zepa::session
