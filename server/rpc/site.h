// The site's settings: entry 1 of file 404.91, whose node "ZEPA" holds what the client reads at
// sign-on (piece 1: user classes required, piece 3: auto-links enabled).
#pragma once

#include <string>

#include "server/store/global_reader.h"

namespace zepa::rpc {

inline constexpr const char* kSiteEntry = "1";

// Piece `n` of the site node, "" when the node is missing.
std::string SiteSetting(store::GlobalReader& globals, int n);

}  // namespace zepa::rpc
