/*
 * Fetches the site's settings node on each call and cuts one "^" piece out of it.
 */
#include "server/rpc/site.h"

#include "common/piece.h"

namespace zepa::rpc {

std::string SiteSetting(store::GlobalReader& globals, int n) {
  auto node = globals.Get({"SD", {"404.91", kSiteEntry, "ZEPA"}});
  return node ? Piece(*node, "^", n) : std::string();
}

}  // namespace zepa::rpc
