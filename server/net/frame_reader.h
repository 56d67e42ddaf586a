// Reads whole client frames from a socket: the bytes gathered so far are parsed, and more are
// read only while the parser needs more.
#pragma once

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

class FrameReader {
 public:
  FrameReader(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd) {}
  ReadOutcome Next(Deadline deadline = std::nullopt);

 private:
  int fd_;
  int stop_fd_;
  std::string buf_;
};

}  // namespace zepa::net
