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
  Log();                                  // standard error
  explicit Log(const std::string& path);  // appends; throws std::runtime_error when it cannot
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Line(std::string_view text);

 private:
  std::mutex mutex_;
  std::FILE* file_;
  bool owned_;
};

}  // namespace zepa::net
