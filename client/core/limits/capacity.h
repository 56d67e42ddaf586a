// The team and position capacity checks asked before a patient is assigned. Below the maximum
// less one they pass at once. Otherwise, for a primary-care assignment that would pass the
// maximum and a patient not yet waiting, the waiting-list window is offered; saving there puts
// the patient on the list instead. What is left is a confirmation of the assignment.
#pragma once

#include <QString>

namespace zepa::core {

// `assignment` is DFN "^" team IEN (and, for a position, "^" position IEN), or "-" for an
// assignment that is not a primary-care one. True when the assignment may go ahead.
bool CheckTeamCapacity(int assigned, int maximum, const QString& assignment);
bool CheckPositionCapacity(int assigned, int maximum, const QString& assignment);

}  // namespace zepa::core
