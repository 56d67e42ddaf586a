// The database holds the hashes of the sign-on codes: it, its WAL and its folder are made
// readable by their owner only.
#pragma once

#include <string>

namespace zepa::store {

// Creates the folders missing on the way to `path` with mode 0700 and the file itself, when
// it does not exist, with mode 0600. SQLite gives the WAL and shared-memory files it makes
// beside a database the database file's own mode. The database, WAL and shared-memory files
// that exist already with a mode that lets others in are tightened to their owner's part;
// throws StoreError when that cannot be done. A failure to create is left for the open that
// follows to report.
void MakePrivate(const std::string& path);

}  // namespace zepa::store
