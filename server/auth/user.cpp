/*
 * Answers questions about a loaded User by searching its lists in order, with no database access.
 */
#include <algorithm>

#include "server/auth/user_store.h"

namespace zepa::auth {

bool User::HoldsKey(std::string_view key) const {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool User::MayOpen(std::string_view context) const {
  return std::find(contexts.begin(), contexts.end(), context) != contexts.end();
}

// The pointer leads into `divisions`, so it holds only while this User lives and that list is
// unchanged.
const Division* User::FindDivision(std::string_view station) const {
  for (const auto& d : divisions)
    if (d.station == station) return &d;
  return nullptr;
}

const Division* User::DefaultDivision() const {
  for (const auto& d : divisions)
    if (d.is_default) return &d;
  return nullptr;
}

}  // namespace zepa::auth
