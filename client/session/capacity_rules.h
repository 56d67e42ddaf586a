// The team and position capacity rules, without the questions they lead to: when an assignment
// passes at once, when a full team or position offers its waiting list, and the texts shown.
#pragma once

#include <QString>

namespace zepa::session {

// Where the team and position checks differ.
struct CapacityRule {
  bool askStatusFirst;  // the patient's status is asked before the room is looked at
  int offerBelow;       // the waiting list is offered while the status number is below this
  bool position;
  QString (*notice)(int assigned, int maximum);    // beside the waiting-list offer
  QString (*question)(int assigned, int maximum);  // the confirmation

  // True while the `adding` new patients stay below the maximum.
  static bool HasRoom(int assigned, int maximum, int adding);
  // Whether the waiting list is offered, from the patient's status answer ("SC MEAN TEST"),
  // whose piece 10 starts with the patient's waiting-list number for the team: only for a
  // primary-care `assignment` (not "-") that is full. An answer without the number (such as
  // "0^No Data Found") offers none.
  bool OffersWaitingList(const QString& status, const QString& assignment, int assigned,
                         int maximum) const;
};

extern const CapacityRule kTeamCapacity;
extern const CapacityRule kPositionCapacity;

}  // namespace zepa::session
