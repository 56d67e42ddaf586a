/*
 * Writes time-stamped UTC lines to stderr or to a file, flushing after each. Control characters
 * are escaped before the mutex is taken, and the mutex keeps lines whole and guards the swap to a
 * newly opened file. An empty path marks stderr, which is neither reopened nor closed.
 */
#include "server/net/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace zepa::net {
namespace {

// The log file for appending, owner only; null (errno set) when it cannot be opened.
std::FILE* OpenPrivately(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The mode given to open counts only for a new file, so an existing one loses its group and
  // other bits here: 0644 becomes 0600.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 &&
      fchmod(fd, st.st_mode & 0700) != 0) {
    int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "a");
  if (!file) {
    int error = errno;
    close(fd);
    errno = error;
  }
  return file;
}

// Texts from clients (procedure names, host names) must not be able to forge log lines.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    // A newline comes out as \x0a. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
    // readable.
    if (b < 0x20 || b == 0x7f) {
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Log::Log() : file_(stderr) {}

Log::Log(const std::string& path) : path_(path), file_(OpenPrivately(path)) {
  if (!file_) throw std::runtime_error("cannot open log " + path + ": " + std::strerror(errno));
}

Log::~Log() {
  if (!path_.empty()) std::fclose(file_);
}

void Log::Reopen() {
  if (path_.empty()) return;
  // Opened before locking, so other threads can go on logging meanwhile.
  std::FILE* next = OpenPrivately(path_);
  int error = errno;
  std::lock_guard lock(mutex_);
  if (!next) {
    Write("cannot open the log " + path_ + " again: " + std::strerror(error) +
          "; going on in the file open");
    return;
  }
  std::fclose(file_);
  file_ = next;
  losing_ = false;
}

// The caller holds mutex_.
void Log::Write(const std::string& line) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm tm;
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  errno = 0;
  bool written =
      std::fprintf(file_, "%s.%03dZ %s\n", stamp, static_cast<int>(ms.count()), line.c_str()) >= 0;
  // The flush comes first in the condition so that it runs even after a failed print.
  written = std::fflush(file_) == 0 && written;
  if (written || losing_ || file_ == stderr) {
    if (!written) std::clearerr(file_);
    return;
  }
  // Reported once; later failures stay silent until Reopen succeeds and clears the flag.
  losing_ = true;
  std::clearerr(file_);
  std::fprintf(stderr, "zepa-server: log lines to %s are being lost: %s\n", path_.c_str(),
               errno ? std::strerror(errno) : "write failed");
}

void Log::Line(std::string_view text) {
  std::string line = Printable(text);
  std::lock_guard lock(mutex_);
  Write(line);
}

}  // namespace zepa::net
