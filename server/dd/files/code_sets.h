// Sets of codes and security keys that several files share.
#pragma once

#include <vector>

#include "server/dd/file_def.h"

namespace zepa::dd {

inline constexpr const char* kSetupKey = "SC ZEPA SETUP";
inline constexpr const char* kDeleteKey = "SC ZEPA DELETE";

inline std::vector<Code> YesNo() {
  return {{"1", "YES"}, {"0", "NO"}};
}
inline std::vector<Code> ActiveInactive() {
  return {{"1", "ACTIVE"}, {"0", "INACTIVE"}};
}
// Who is told about an event concerning a patient of the position.
inline std::vector<Code> NotifyWhom() {
  return {{"T", "TEAM"}, {"P", "POSITION"}, {"N", "DO NOT SEND"}};
}

}  // namespace zepa::dd
