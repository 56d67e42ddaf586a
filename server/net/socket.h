// Owned file descriptors and the few socket operations the listener and sessions need. Every
// wait also watches the server's stop descriptor, so no session outlives a shutdown.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zepa::net {

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept;
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Reset();
  // Gives up ownership without closing; returns the descriptor.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes at once with a reset instead of an orderly shutdown (linger on, time-out zero).
  void Abort();

 private:
  int fd_ = -1;
};

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

enum class Wait { Ready, Stopped, TimedOut, Failed };
// Waits until fd has one of `events` (POLLIN, POLLOUT), stop_fd is readable or the deadline
// passes.
Wait WaitFor(int fd, short events, int stop_fd, Deadline deadline);

// Writes all of bytes by the deadline: Ready when they are sent, TimedOut when the peer did
// not take them in time, Stopped when the server stops, Failed when the peer is gone.
Wait SendAll(int fd, std::string_view bytes, int stop_fd, Deadline deadline = std::nullopt);

// The dotted IPv4 address of the peer, empty when it has none.
std::string PeerAddress(int fd);

// Connects to address:port within the time-out; an empty Fd and `error` set on failure.
Fd Connect(const std::string& address, unsigned port, int stop_fd,
           std::chrono::milliseconds timeout, std::string& error);

// A listening socket on address:port (0 picks a free port); throws std::runtime_error.
Fd Listen(const std::string& address, unsigned port, unsigned& bound_port);

}  // namespace zepa::net
