// The database holds the hashes of the sign-on codes: it, its WAL and its folder are made
// readable by their owner only.
#pragma once

#include <string>

namespace zepa::store {

// Creates the folders missing on the way to `path` with mode 0700 and the file itself, when
// it does not exist, with mode 0600. SQLite gives the WAL and shared-memory files it makes
// beside a database the database file's own mode. Files and folders that exist already are
// left as they are; a failure is left for the open that follows to report.
void CreatePrivately(const std::string& path);

}  // namespace zepa::store
