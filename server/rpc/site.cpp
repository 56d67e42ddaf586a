/*
 * Reads one piece of the site node from the store at each call, keeping no copy here.
 */
#include "server/rpc/site.h"

#include "common/dd_numbers.h"
#include "common/piece.h"

namespace zepa::rpc {

std::string SiteSetting(store::GlobalReader& globals, int n) {
  auto node = globals.Get({"SD", {dd_numbers::scheduling_parameter::kFile, kSiteEntry, "ZEPA"}});
  return node ? Piece(*node, "^", n) : std::string();
}

}  // namespace zepa::rpc
