// Whether a team, a position or a patient's team assignment may be deleted: the counts of what
// still refers to it, read with the server routines.
#pragma once

#include <QString>

class TRPCBroker;

namespace zepa::mainwin {

// The kinds of entry CheckDeletion knows; any other kind is always deletable.
enum DeletionKind {
  kDeleteTeam = 0,
  kDeletePosition = 1,
  kDeleteTeamAssignment = 3,
  kDeleteTeamWithoutHistory = 5,
  kDeletePositionWithoutHistory = 6,
};

// True when nothing prevents deleting entry `ien` of that kind. Otherwise false, and `message`
// reads "The following conditions prevent deletion:\r" followed by each reason and "\r". A
// count that fails (-1) finds nothing.
bool CheckDeletion(TRPCBroker& broker, int kind, const QString& ien, QString& message);

}  // namespace zepa::mainwin
