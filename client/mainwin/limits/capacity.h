// The team and position capacity checks asked before patients are assigned. While the new
// patients stay below the maximum they pass at once. Otherwise, for a primary-care assignment that
// would pass the maximum and a patient not yet waiting, the waiting-list window is offered; saving
// there puts the patient on the list instead. What is left is a confirmation of the assignment.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zepa::mainwin {

// The waiting-list window the checks offer, which the patient windows install
// (patient::InstallWaitingListOffer). Given the notice, the patient's DFN and the status answer's
// waiting-list piece, it returns the comment when the user saved there and nothing when the user
// closed it. With none installed the waiting list is not offered and the notice goes to the
// warning log.
using WaitingListOffer = std::function<std::optional<QString>(
    const QString& notice, const QString& dfn, const QString& waitListPiece)>;
void SetWaitingListOffer(WaitingListOffer offer);

// `assigned` is the count before the assignment, which adds `adding` patients (more than one
// from the bulk windows). `assignment` is DFN "^" team IEN (and, for a position, "^" position
// IEN), or "-" for an assignment that is not a primary-care one. True when the assignment may
// go ahead.
bool CheckTeamCapacity(int assigned, int maximum, const QString& assignment, int adding = 1);
bool CheckPositionCapacity(int assigned, int maximum, const QString& assignment, int adding = 1);

}  // namespace zepa::mainwin
