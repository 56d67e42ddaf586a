/*
 * Decides on a deletion by running a fixed set of reference tests against the server. The kind
 * selects the tests, each test that finds something adds its reason to the message, and an empty
 * message at the end means the entry may go. The lookups go through the warning server helpers, so
 * a failing call shows its own box and the remaining tests still run.
 */
#include "client/mainwin/helpers/check_deletion.h"

#include <vector>

#include "client/datadict/iens.h"
#include "client/mainwin/helpers/server_helpers.h"

namespace zepa::mainwin {
namespace {

// One test: entries of `root` indexed by `xref` under the IEN, or (with an empty xref) a
// clinic in piece 9 of the position's node.
struct Test {
  const char* root;
  const char* xref;
  const char* reason;
};

const Test kTeamPositions{"^SCTM(404.57)", "ATMPOS", "Positions are still assigned."};
const Test kTeamHistory{"^SCTM(404.58)", "B", "History entries are entered."};
const Test kTeamPatients{"^SCPT(404.42)", "ATMPT", "Patients are assigned to this team."};
const Test kPositionHistory{"^SCTM(404.59)", "B", "History entries are entered."};
const Test kPositionPatients{"^SCPT(404.43)", "APTPA", "Patients are assigned."};
const Test kPositionStaff{"^SCTM(404.52)", "B", "A staff member is still assigned."};
// This root is left open at the comma, because Finds completes it with the IEN; the other roots
// are closed and passed on as they are.
const Test kPositionClinic{"^SCTM(404.57,", "", "Clinic assigned."};
const Test kAssignmentPositions{"^SCPT(404.43)", "B", "There are position assignments associated."};

// The kinds without history run the same tests as their counterparts minus the history one. An
// unknown kind gets no tests, so no server call is made for it.
std::vector<Test> TestsOf(int kind) {
  switch (kind) {
    case kDeleteTeam:
      return {kTeamPositions, kTeamHistory, kTeamPatients};
    case kDeletePosition:
      return {kPositionHistory, kPositionPatients, kPositionStaff, kPositionClinic};
    case kDeleteTeamAssignment:
      return {kAssignmentPositions};
    case kDeleteTeamWithoutHistory:
      return {kTeamPositions, kTeamPatients};
    case kDeletePositionWithoutHistory:
      return {kPositionPatients, kPositionStaff, kPositionClinic};
  }
  return {};
}

bool Finds(TRPCBroker& broker, const Test& test, const QString& ien) {
  const QString root = QString::fromLatin1(test.root);
  // For IEN 12 the node read is "^SCTM(404.57,12,0)".
  if (*test.xref == '\0')
    return !datadict::Piece(GlobalNode(broker, root + ien + QStringLiteral(",0)")), 9).isEmpty();
  return GlobalNodeCount(broker, root, QString::fromLatin1(test.xref), ien) > 0;
}

}  // namespace

bool CheckDeletion(TRPCBroker& broker, int kind, const QString& ien, QString& message) {
  message.clear();
  // There is no early stop, so the user sees all the reasons at once.
  for (const Test& test : TestsOf(kind))
    if (Finds(broker, test, ien)) message += QString::fromLatin1(test.reason) + QLatin1Char('\r');
  if (message.isEmpty()) return true;
  // Added only after the emptiness check above, which relies on the message holding nothing but
  // reasons.
  message.prepend(QStringLiteral("The following conditions prevent deletion:\r"));
  return false;
}

}  // namespace zepa::mainwin
