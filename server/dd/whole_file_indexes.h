// Indexes added after a database was made (the whole-file ones, and the position assignments
// without a primary-care team): its existing entries are not in them yet. The server builds
// each such index once, before it serves, and marks it as built at ^ZEPA("INDEX", file, index
// name); from then on the filer keeps it.
#pragma once

#include <string>
#include <vector>

#include "server/dd/dictionary.h"
#include "server/store/database.h"

namespace zepa::dd {

// Builds the indexes the database has not marked as built, and marks them; returns what it
// built, as "file index" ("2.001 ACLN").
std::vector<std::string> BuildMissingIndexes(store::Database& db, const Dictionary& dd);

}  // namespace zepa::dd
