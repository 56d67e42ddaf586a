/*
 * Builds the environment for screening one entry, with the naked indicator resting on that entry's
 * 0 node.
 */
#include "server/mexpr/environment.h"

namespace zepa::mexpr {

Environment Environment::ForEntry(const store::GlobalRef& root, std::string ien, std::string dt,
                                  std::string duz) {
  // Made before `ien` is moved from below.
  store::GlobalRef zero = root.Child(ien).Child("0");
  return Environment{std::move(ien), std::move(dt), std::move(duz), std::move(zero)};
}

}  // namespace zepa::mexpr
