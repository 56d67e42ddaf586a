#include "server/store/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zepa::store {

void CreatePrivately(const std::string& path) {
  if (path.empty() || path == ":memory:") return;  // SQLite keeps these in memory
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    mkdir(made.c_str(), 0700);  // fails harmlessly where the folder exists
  }
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

}  // namespace zepa::store
