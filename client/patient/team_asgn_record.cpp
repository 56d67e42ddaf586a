/*
 * Turns one server line about a team assignment into the tab-separated line of the overview, and
 * reads the discharged mark back from such a line.
 */
#include "client/patient/team_asgn_record.h"

#include <QStringList>

#include "client/broker/piece.h"
#include "client/session/fm_dates.h"

namespace zepa::patient {
namespace {

constexpr int kTeamNameWidth = 26;

// The date part of an internal date and time.
QString DatePart(const QString& fmDate) {
  // An internal date such as 3240315.1430 loses its time and becomes 3240315; an empty date stays
  // empty.
  return fmDate.section(QLatin1Char('.'), 0, 0);
}

}  // namespace

TrcdTeam FormatTeamLine(const QString& resultLine, int today) {
  const QString assigned = DatePart(Piece(resultLine, 4));
  const QString discharged = DatePart(Piece(resultLine, 5));
  const bool primaryCare = Piece(resultLine, 8) == QLatin1String("1");
  // The discharge day itself counts as discharged: with today 3240315, a discharge date of 3240315
  // gives true and 3240316 gives false.
  const bool isDischarged = !discharged.isEmpty() && today >= discharged.toInt();
  QString dates = session::FMDateToText(assigned) + QStringLiteral("  ");
  if (discharged.size() >= 2) dates += session::FMDateToText(discharged);
  // The order of the pieces is a contract: IsDischargedLine reads the sixth one, index 5.
  const QStringList pieces = {Piece(resultLine, 2).leftJustified(kTeamNameWidth),
                              primaryCare ? QStringLiteral("*") : QStringLiteral("-"),
                              dates,
                              QString(),
                              Piece(resultLine, 1),
                              isDischarged ? QStringLiteral("1") : QStringLiteral("0"),
                              Piece(resultLine, 3)};
  // A discharged primary-care assignment yields "0", so it does not count as the current team.
  return {primaryCare && !isDischarged ? Piece(resultLine, 1) : QStringLiteral("0"),
          pieces.join(QLatin1Char('\t'))};
}

bool IsDischargedLine(const QString& displayLine) {
  return displayLine.section(QLatin1Char('\t'), 5, 5) == QLatin1String("1");
}

}  // namespace zepa::patient
