// What the server gives an expression: the variables U, DT, Y and DUZ, and the naked indicator
// that ^(...) starts from.
#pragma once

#include <optional>
#include <string>

#include "server/store/global_ref.h"

namespace zepa::mexpr {

struct Environment {
  std::string y;    // Y: the number of the entry being screened
  std::string dt;   // DT: today as an internal date, CYYMMDD
  std::string duz;  // DUZ: the signed-on user's number
  // The naked indicator before the first global reference; none makes ^(...) an error until a
  // full reference has been made.
  std::optional<store::GlobalRef> naked;

  // For screening entry `ien` of a file whose entries are `root`(ien,...): the naked indicator
  // starts at the entry's 0 node, so ^(0) is that node and ^(1) its node 1.
  static Environment ForEntry(const store::GlobalRef& root, std::string ien, std::string dt,
                              std::string duz);
};

}  // namespace zepa::mexpr
