/*
 * Defines the team and position rules as constant data plus the two decisions made from it. Each
 * constant pairs its waiting-list threshold with functions that build its notice and question from
 * the counts. HasRoom is the same for both rules, while OffersWaitingList depends on the threshold
 * of the rule it is called on. No state is kept between calls.
 */
#include "client/session/capacity_rules.h"

#include "client/broker/piece.h"
#include "client/session/piece_of.h"

namespace zepa::session {

const CapacityRule kTeamCapacity = {
    false, 1, false,
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to team: %1\r       Maximum set for team: %2\r\r"
                 "This assignment will exceed the maximum\rset for this team.  ")
          .arg(assigned)
          .arg(maximum);
    },
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to team: %1\r      Maximum set for team: %2\r\r"
                 "This assignment will reach or exceed the maximum\r"
                 "set for this team.  Do you wish to continue with\rthe assignment?")
          .arg(assigned)
          .arg(maximum);
    }};

const CapacityRule kPositionCapacity = {
    true, 2, true,
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to Position: %1\r       Maximum set for Position: %2\r\r"
                 "This assignment will exceed the maximum\rset for this position.  ")
          .arg(assigned)
          .arg(maximum);
    },
    [](int assigned, int maximum) {
      return QStringLiteral(
                 "Currently assigned to Position: %1\r       Maximum set for Position: %2\r\r"
                 "This assignment will reach or exceed the maximum\r"
                 "set for this position.  Do you wish to continue\rwith the assignment?")
          .arg(assigned)
          .arg(maximum);
    }};

// Reaching the maximum already counts as no room: with a maximum of 10, adding 1 to 8 passes (10 >
// 9), adding 1 to 9 does not (10 > 10).
bool CapacityRule::HasRoom(int assigned, int maximum, int adding) {
  return maximum > assigned + adding;
}

bool CapacityRule::OffersWaitingList(const QString& status, const QString& assignment, int assigned,
                                     int maximum) const {
  bool known = false;
  const int waiting = PieceOf(Piece(status, 10), QStringLiteral(";"), 1).toInt(&known);
  // A waiting number of 1 is refused by the team rule (below 1) but accepted by the position rule
  // (below 2). Fullness is judged without the new patient, so 9 of 10 has no room for one more and
  // yet brings no offer.
  return known && waiting < offerBelow && assignment != QLatin1String("-") && assigned >= maximum;
}

}  // namespace zepa::session
