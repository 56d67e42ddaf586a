// The server's diagnostics and session log: one line per event, time-stamped, safe to write from
// every session thread. Sign-on codes and call parameters are never written here.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace zepa::net {

class Log {
 public:
  Log();  // standard error
  // Appends to the file, made readable by its owner only (an existing file's mode is tightened
  // to that); throws std::runtime_error when it cannot.
  explicit Log(const std::string& path);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Line(std::string_view text);
  // Opens the file again under its name, so that a rotated log goes on in a new file; standard
  // error stays as it is. When it cannot, the log goes on in the file it has.
  void Reopen();

 private:
  void Write(const std::string& line);

  std::mutex mutex_;
  std::string path_;  // empty: standard error
  std::FILE* file_;
  bool losing_ = false;  // lines are being lost; said once on standard error
};

}  // namespace zepa::net
