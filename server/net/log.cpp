/*
 * Writes one line per call to standard error or to a file opened for appending, stamped in UTC
 * with milliseconds. Control bytes are escaped first, and the write and flush happen under a lock,
 * so lines from different threads do not mix.
 */
#include "server/net/log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace zepa::net {

Log::Log() : file_(stderr), owned_(false) {}

Log::Log(const std::string& path) : file_(std::fopen(path.c_str(), "a")), owned_(true) {
  // The destructor does not run after a throw from here, so fclose never sees the null file.
  if (!file_) throw std::runtime_error("cannot open log " + path + ": " + std::strerror(errno));
}

Log::~Log() {
  if (owned_) std::fclose(file_);
}

namespace {

// Texts from clients (procedure names, host names) must not be able to forge log lines.
std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and get escaped; this way UTF-8 text
    // passes unchanged.
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) {
      // A newline, 0x0a, comes out as the four characters \x0a.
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

void Log::Line(std::string_view text) {
  std::string line = Printable(text);
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
  std::tm tm;
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  // The stamp is taken before the lock, so neighbouring lines may be slightly out of time order.
  std::lock_guard lock(mutex_);
  std::fprintf(file_, "%s.%03dZ %s\n", stamp, static_cast<int>(ms.count()), line.c_str());
  std::fflush(file_);
}

}  // namespace zepa::net
