/*
 * Closes a database on disk to other users in two steps: what is missing is created with
 * owner-only modes, then files already there are tightened. Only the second step reports failure.
 */
#include "server/store/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/store/database.h"

namespace zepa::store {

void MakePrivate(const std::string& path) {
  if (path.empty() || path == ":memory:") return;  // SQLite keeps these in memory
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::filesystem::path made;
  // mkdir makes one level at a time, so a/b/c.db needs a, then a/b.
  for (const auto& part : folder) {
    made /= part;
    mkdir(made.c_str(), 0700);  // fails harmlessly where the folder exists
  }
  // O_EXCL leaves an existing file to the loop below.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    struct stat st {};
    // 0644 & 077 is 044, so that file becomes 0600.
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) continue;
    if (chmod(file.c_str(), st.st_mode & 0700) != 0)
      throw StoreError("The database file " + file +
                       " may be read by other users and its mode cannot be made the owner's "
                       "only: " +
                       std::strerror(errno));
  }
}

}  // namespace zepa::store
