// Reads whole client frames from a socket: the bytes gathered so far are parsed, and more are
// read only while the parser needs more.
#pragma once

#include <chrono>
#include <string>

#include "common/wire.h"
#include "server/net/socket.h"

namespace zepa::net {

struct ReadOutcome {
  enum Status {
    Frame,      // `message` holds the next frame
    Closed,     // the client closed the connection between frames
    Truncated,  // the connection ended inside a frame
    Malformed,  // the parser refused the frame; `error` says why
    Stopped,    // the server is stopping
    TimedOut,
    Failed,  // a socket error; `error` says which
  } status = Failed;
  wire::Message message;
  std::string error;
};

// Reads block in recv itself, one system call a read, with a receive time-out that ends each
// wait in time for the deadline; while a session is idle it wakes every kStopCheck to see
// whether the server is stopping.
class FrameReader {
 public:
  static constexpr std::chrono::milliseconds kStopCheck{250};

  FrameReader(int fd, int stop_fd);
  ReadOutcome Next(Deadline deadline = std::nullopt);

 private:
  bool LimitWait(std::chrono::milliseconds wait);
  bool Stopping() const;

  int fd_;
  int stop_fd_;
  std::chrono::milliseconds wait_{0};  // the receive time-out in force
  std::string buf_;
};

}  // namespace zepa::net
