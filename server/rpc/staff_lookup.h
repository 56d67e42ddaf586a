// "SC STAFF LOOKUP": the people of file 200 who may be assigned to a position.
#pragma once

#include <string>
#include <vector>

#include "server/rpc/app_call.h"

namespace zepa::rpc {

struct StaffQuery {
  std::string value;       // the start of the name (capitals); empty for all
  std::string user_class;  // an entry of file 8930 the person must belong to; empty for any
  std::string screen;      // an M screen each person must pass; empty for none
};

inline constexpr size_t kStaffLimit = 200;

// "[Data]" and one line per person in name order, at most kStaffLimit: person ^ initials ^
// user class ^ user class name ^ office phone ^ name ^ service ^ title (the class the person
// was found by, or the first one the person belongs to); "[Errors]" and the reason when the
// screen cannot be used.
std::vector<std::string> StaffLookup(AppCall& call, const StaffQuery& query);

}  // namespace zepa::rpc
