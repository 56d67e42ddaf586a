/*
 * Wraps IPv4 TCP sockets so that descriptors have one owner and waits can be interrupted. SendAll
 * and Connect try the operation without blocking and fall back on WaitFor, which polls the socket
 * together with the stop descriptor. Listen throws on failure, while the others report through
 * their results, as their callers must carry on.
 */
#include "server/net/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zepa::net {
namespace {

bool ParseAddress(const std::string& address, unsigned port, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<uint16_t>(port));
  // The range is checked here because the cast above wraps: 65536 would become port 0. inet_pton
  // takes only dotted addresses, so host names are refused.
  return port <= 65535 && inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

// Reads errno when called, so callers build the message before an Fd is destroyed, as its close
// may overwrite errno.
std::string Errno(std::string_view what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
  // Without this check a self-move would close the descriptor and lose it.
  if (this != &o) {
    Reset();
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

void Fd::Reset() {
  if (fd_ >= 0) close(fd_);
  // Makes a second Reset harmless, including the one in the destructor.
  fd_ = -1;
}

void Fd::Abort() {
  if (fd_ < 0) return;
  linger l{1, 0};
  // Must be set before the close, which then discards unsent data and resets the connection.
  setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  Reset();
}

Wait WaitFor(int fd, short events, int stop_fd, Deadline deadline) {
  for (;;) {
    int timeout = -1;
    if (deadline) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return Wait::TimedOut;
      // The cap keeps the value within an int; a longer wait takes several rounds, so 150 s polls
      // for 60, 60 and 30 s.
      timeout = static_cast<int>(std::min<long long>(left, 60000));
    }
    pollfd fds[2] = {{fd, events, 0}, {stop_fd, POLLIN, 0}};
    int n = poll(fds, 2, timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    // Checked first, so a stop wins when the socket is ready as well.
    if (fds[1].revents) return Wait::Stopped;
    // POLLERR and POLLHUP count as ready too: the caller's next operation on the socket finds out
    // what happened.
    if (fds[0].revents) return Wait::Ready;
  }
}

Wait SendAll(int fd, std::string_view bytes, int stop_fd, Deadline deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE
    // that would end the process.
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      // send may take only part: if 40 of 100 bytes go, the next round starts at the 41st.
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The stop descriptor and the deadline matter only once the socket buffer is full; bytes
      // that fit are sent even during a stop.
      if (Wait w = WaitFor(fd, POLLOUT, stop_fd, deadline); w != Wait::Ready) return w;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return Wait::Failed;
    }
  }
  return Wait::Ready;
}

std::string PeerAddress(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  char text[INET_ADDRSTRLEN] = {};
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET ||
      !inet_ntop(AF_INET, &a.sin_addr, text, sizeof text))
    return {};
  return text;
}

Fd Connect(const std::string& address, unsigned port, int stop_fd,
           std::chrono::milliseconds timeout, std::string& error) {
  sockaddr_in to;
  if (!ParseAddress(address, port, to)) {
    error = "not an IPv4 address and port: " + address + ":" + std::to_string(port);
    return {};
  }
  // Non-blocking, so that connect returns with EINPROGRESS and the wait can end on time-out or
  // stop. The socket stays that way until a FrameReader makes it blocking.
  Fd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!s) {
    error = Errno("socket");
    return {};
  }
  if (connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS) {
      error = Errno("connect");
      return {};
    }
    Wait w = WaitFor(s.get(), POLLOUT, stop_fd, Clock::now() + timeout);
    int so_error = 0;
    socklen_t len = sizeof so_error;
    if (w != Wait::Ready) {
      error = w == Wait::TimedOut ? "connect: timed out" : "connect: abandoned";
      return {};
    }
    // A failed attempt also ends the wait as Ready; only SO_ERROR tells it from a connection that
    // stands.
    if (getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &so_error, &len) != 0 || so_error != 0) {
      // so_error is 0 here only when getsockopt itself failed, and then errno has the reason.
      error = std::string("connect: ") + std::strerror(so_error ? so_error : errno);
      return {};
    }
  }
  int one = 1;
  // Sends small messages at once instead of holding them back until earlier data is acknowledged.
  setsockopt(s.get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return s;
}

Fd Listen(const std::string& address, unsigned port, unsigned& bound_port) {
  sockaddr_in at;
  if (!ParseAddress(address, port, at))
    throw std::runtime_error("not an IPv4 address and port: " + address + ":" +
                             std::to_string(port));
  Fd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!s) throw std::runtime_error(Errno("socket"));
  int one = 1;
  // Lets a restarted server bind its port while connections of the previous run are still in
  // TIME_WAIT.
  setsockopt(s.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(s.get(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    throw std::runtime_error(Errno("bind " + address + ":" + std::to_string(port)));
  if (listen(s.get(), SOMAXCONN) != 0) throw std::runtime_error(Errno("listen"));
  socklen_t len = sizeof at;
  // Reads the address back because, for port 0, the system chose the port during bind.
  if (getsockname(s.get(), reinterpret_cast<sockaddr*>(&at), &len) != 0)
    throw std::runtime_error(Errno("getsockname"));
  bound_port = ntohs(at.sin_port);
  return s;
}

}  // namespace zepa::net
