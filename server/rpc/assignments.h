// A patient's team and position assignments, and who holds a position, as the assignment
// windows list them. Each line is one "^"-joined record.
//
// Dates: a list asked without dates holds the current assignments, those not yet discharged
// (a discharge dated today or earlier has taken effect); with a beginning and an ending date it
// holds those that overlap the period.
#pragma once

#include <string>
#include <vector>

#include "server/rpc/app_call.h"

namespace zepa::rpc {

struct Period {
  std::string begin, end;  // internal dates; both empty for "current"
};

// "SC TEAM LIST": team ^ team name ^ team assignment ^ date assigned ^ date discharged ^
// purpose ^ purpose name ^ primary care ("1" when the assignment is a primary-care one) ^
// team provides primary care ^ consults restricted. Ordered by date assigned. `purpose`
// narrows the list to teams of that purpose when not empty.
std::vector<std::string> TeamList(AppCall& call, const std::string& patient, const Period& period,
                                  const std::string& purpose);

// "SCMC POSITION ASSIGN LIST": position ^ position assignment ^ team assignment ^ position name
// ^ standard role ^ role name ^ staff member ^ staff name ^ preceptor position ^ preceptor (its
// staff member's name, or its own name when nobody holds it) ^ primary-care role ^ date
// assigned ^ date unassigned. Only for a team assignment of `patient`.
std::vector<std::string> PositionAssignmentList(AppCall& call, const std::string& patient,
                                                const std::string& team_assignment,
                                                const Period& period);

// "SC ACTIVE POSITION ASSIGNMENTS": position assignment ^ position name ^ position ^ date
// assigned ^ staff name ^ role name ^ primary-care role ^ team assignment, for every position
// assignment of `patient` in `team` that is current (or overlaps the period).
std::vector<std::string> ActivePositionAssignments(AppCall& call, const std::string& patient,
                                                   const std::string& team, const Period& period);

// "SC PRTP": the holder of `position` on `date`: staff member ^ staff name ^ staff assignment ^
// its date ^ position ^ position name ^ team ^ team name ^ standard role ^ role name ^
// preceptor link ^ preceptor position ^ preceptor position name ^ its date. "0" when the
// position has neither a staff member nor a preceptor then.
std::string PositionHolder(AppCall& call, const std::string& position, const std::string& date);

}  // namespace zepa::rpc
