/*
 * Reads teams and positions with two full listings, joins them in memory by the team's entry
 * number and then adds the waiting counts. Server text becomes numbers with two different
 * fallbacks, 0 for a count and -1 for a maximum, and a row's openings, percentage and band all
 * depend on that -1. The CSV helpers at the end work on plain texts and share nothing with the
 * reading.
 */
#include "client/session/panel_capacity_rows.h"

#include <QHash>

#include "client/broker/piece.h"
#include "client/datadict/entry_line.h"
#include "client/datadict/lister.h"
#include "client/session/waiting_list.h"
#include "common/dd_numbers.h"

namespace zepa::session {

namespace {

namespace team = dd_numbers::team;
namespace position = dd_numbers::team_position;

// Each line starts with the entry number, so the k-th entry of `fields` is read as piece k + 1;
// reordering a field list means changing the piece numbers in ReadCapacity too.
QStringList ListAll(TRPCBroker& broker, const QString& file, const QStringList& fields,
                    bool internal) {
  TFMLister lister;
  lister.setRPCBroker(&broker);
  lister.FileNumber = file;
  lister.FMIndex = QStringLiteral("#");
  lister.FieldNumbers = fields;
  lister.ListerOptions = loPackedResults;
  if (internal) lister.ListerFlags = lfInternal;
  const QStringList lines = FetchAllEntryLines(lister);
  if (!lister.Errors().empty()) lister.ShowErrors();
  return lines;
}

int Count(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

// The text "0" stays a real limit, while blank, unreadable or negative text means no maximum.
int Maximum(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n >= 0 ? n : -1;
}

// Fills each row's count of open waiting-list entries, when the server keeps a waiting list.
void CountWaiting(TRPCBroker& broker, QVector<CapacityTeam>& teams) {
  const std::optional<QVector<WaitingEntry>> entries = ReadWaitingList(broker);
  // The rows then keep their initial -1, which differs from 0, a waiting list with no open entry
  // for the row.
  if (!entries) return;
  QHash<QString, int> byTeam, byPosition;
  for (const WaitingEntry& e : *entries) {
    if (!e.Open()) continue;
    // An entry with a position counts for both its team and that position, so adding the two
    // figures would count it twice.
    ++byTeam[e.TeamIEN];
    if (!e.PositionIEN.isEmpty()) ++byPosition[e.PositionIEN];
  }
  for (CapacityTeam& t : teams) {
    t.Waiting = byTeam.value(t.Ien);
    for (CapacityRow& p : t.Positions) p.Waiting = byPosition.value(p.Ien);
  }
}

}  // namespace

int CapacityRow::Openings() const {
  return HasLimit() ? qMax(0, Maximum - Assigned) : -1;
}

int CapacityRow::PercentFilled() const {
  if (!HasLimit()) return 0;
  // Answered before the division below, which would otherwise divide by zero.
  if (Maximum == 0) return 100;
  // Widened to 64 bits so that a large count cannot overflow when multiplied. The fraction is
  // dropped: 199 of 200 gives 99, which is still Near and not Full.
  return int(qint64(Assigned) * 100 / Maximum);
}

FillBand CapacityRow::Band() const {
  if (!HasLimit()) return FillBand::NoLimit;
  const int percent = PercentFilled();
  if (percent >= 100) return FillBand::Full;
  return percent >= 80 ? FillBand::Near : FillBand::Room;
}

QVector<CapacityTeam> ReadCapacity(TRPCBroker& broker) {
  // Teams in external form: institution name, YES/NO marks, ACTIVE/INACTIVE.
  const QStringList teams = ListAll(
      broker, team::kFile,
      {team::kName, team::kInstitution, team::kPrimaryCareTeam, team::kClosedToFurtherAssignment,
       team::kMaxNumberOfPatients, team::kActualNumberOfPatients, team::kCurrentStatus},
      false);
  // Positions in internal form: the team's entry number, status 1 or 0.
  const QStringList positions =
      ListAll(broker, position::kFile,
              {position::kPosition, position::kTeam, position::kMaxNumberOfPatients,
               position::kCurrentNumberOfPatients, position::kCurrentStatus},
              true);

  QVector<CapacityTeam> out;
  QHash<QString, qsizetype> byIen;
  for (const QString& line : teams) {
    CapacityTeam t;
    t.Ien = Piece(line, 1);
    t.Name = Piece(line, 2);
    t.Institution = Piece(line, 3);
    t.PrimaryCare = Piece(line, 4) == QLatin1String("YES");
    t.Closed = Piece(line, 5) == QLatin1String("YES");
    t.Maximum = Maximum(Piece(line, 6));
    t.Assigned = Count(Piece(line, 7));
    t.Active = Piece(line, 8) == QLatin1String("ACTIVE");
    // The index `t` is about to take in `out`; an index stays valid when the vector reallocates, a
    // pointer would not.
    byIen.insert(t.Ien, out.size());
    out << t;
  }
  for (const QString& line : positions) {
    const auto team = byIen.constFind(Piece(line, 3));
    if (team == byIen.cend()) continue;  // a position of no listed team has nowhere to go
    CapacityRow p;
    p.Ien = Piece(line, 1);
    p.Name = Piece(line, 2);
    p.Maximum = Maximum(Piece(line, 4));
    p.Assigned = Count(Piece(line, 5));
    p.Active = Piece(line, 6) == QLatin1String("1");
    out[*team].Positions << p;
  }
  // Runs last because it fills the position rows as well, so they must already be under their
  // teams.
  CountWaiting(broker, out);
  return out;
}

QString CsvField(const QString& text) {
  static const QString kSpecial = QStringLiteral(",\"\r\n");
  bool quote = false;
  for (QChar c : text) quote = quote || kSpecial.contains(c);
  if (!quote) return text;
  QString doubled = text;
  // Quotes are doubled before the outer pair is added, so a"b becomes "a""b".
  doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvLine(const QStringList& fields) {
  QStringList quoted;
  for (const QString& f : fields) quoted << CsvField(f);
  return quoted.join(QLatin1Char(','));
}

}  // namespace zepa::session
