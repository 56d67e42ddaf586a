// The team and position capacity checks asked before patients are assigned. While the new
// patients stay below the maximum they pass at once. Otherwise, for a primary-care assignment that
// would pass the maximum and a patient not yet waiting, the waiting-list window is offered; saving
// there puts the patient on the list instead. What is left is a confirmation of the assignment.
#pragma once

#include <QString>

namespace zepa::core {

// `assigned` is the count before the assignment, which adds `adding` patients (more than one
// from the bulk windows). `assignment` is DFN "^" team IEN (and, for a position, "^" position
// IEN), or "-" for an assignment that is not a primary-care one. True when the assignment may
// go ahead.
bool CheckTeamCapacity(int assigned, int maximum, const QString& assignment, int adding = 1);
bool CheckPositionCapacity(int assigned, int maximum, const QString& assignment, int adding = 1);

}  // namespace zepa::core
