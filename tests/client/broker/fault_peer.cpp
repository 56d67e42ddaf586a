/*
 * Plays the server's side of one broker connection on a thread of its own. Serve takes a single
 * client, reads its announcement, sends the answer and, for "accept", connects back to the
 * announced address and hands that connection to the script. The script starts only once the
 * client has closed the opening connection or the peer is stopped. Waits on sockets poll in short
 * steps and look at stop_ in between, which lets the destructor join the thread. The announced
 * host is the one text the thread shares with the test, under the mutex.
 */
#include "tests/client/broker/fault_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <variant>

#include "common/wire.h"

namespace {

// Waits up to 50 ms for the socket to become readable.
bool Readable(int fd) {
  // A closed connection also counts as readable, so the recv that follows gets to see the end.
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 50) > 0;
}

// Binding to `from` first decides which address the client sees as the caller; the port stays 0,
// so the system picks one. Returns -1 when the connect fails, otherwise a descriptor the caller
// must close.
int ConnectFrom(const std::string& from, const std::string& to, unsigned port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(uint16_t(port));
  ::inet_pton(AF_INET, to.c_str(), &remote.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string FaultPeer::Link::ReadFrame() {
  for (;;) {
    auto r = zepa::wire::ParseFrame(pending_);
    if (r.status == zepa::wire::FrameResult::Complete) {
      std::string frame = pending_.substr(0, r.consumed);
      // Bytes after the frame stay in pending_, so two messages that arrive together are returned
      // by two calls.
      pending_.erase(0, r.consumed);
      return frame;
    }
    if (r.status == zepa::wire::FrameResult::Error) throw std::runtime_error(r.error);
    while (!Readable(fd_))
      if (stop_) return {};
    char buf[4096];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return {};
    pending_.append(buf, size_t(n));
  }
}

// MSG_NOSIGNAL keeps a client that has already closed from ending the test process with SIGPIPE.
void FaultPeer::Link::Send(const std::string& bytes) {
  ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void FaultPeer::Link::Hold() {
  while (!stop_) {
    if (!Readable(fd_)) continue;
    // Whatever arrives is read and dropped, since the close is seen only behind the data sent
    // before it.
    char buf[4096];
    if (::recv(fd_, buf, sizeof buf, 0) <= 0) return;
  }
}

void FaultPeer::Link::Reset() {
  // Lingering for zero seconds makes close send a reset instead of an orderly end. The -1 set
  // afterwards tells Serve that the descriptor is already closed.
  linger l{1, 0};
  ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  ::close(fd_);
  fd_ = -1;
}

FaultPeer::FaultPeer(Script script, std::string answer, std::string callbackFrom,
                     std::string strangerFrom)
    : script_(std::move(script)),
      answer_(std::move(answer)),
      callbackFrom_(std::move(callbackFrom)),
      strangerFrom_(std::move(strangerFrom)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left 0, so the system chooses a free one and getsockname reads it back.
  socklen_t len = sizeof addr;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0 ||
      ::listen(listener_, 4) < 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) < 0)
    throw std::runtime_error("fault peer cannot listen");
  port_ = ntohs(addr.sin_port);
  // Started last, when the listener and every member that Serve uses are ready.
  thread_ = std::thread([this] { Serve(); });
}

std::string FaultPeer::announcedHost() const {
  std::lock_guard lock(mutex_);
  return announcedHost_;
}

FaultPeer::~FaultPeer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void FaultPeer::Serve() {
  while (!Readable(listener_))
    if (stop_) return;
  int first = ::accept(listener_, nullptr, nullptr);
  Link opening(first, stop_);
  std::string frame = opening.ReadFrame();
  auto parsed = zepa::wire::ParseFrame(frame);
  auto* hello = std::get_if<zepa::wire::Announcement>(&parsed.message);
  if (!hello) {
    ::close(first);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    announcedHost_ = hello->host;
  }
  opening.Send(zepa::wire::BuildReply(answer_));
  int back = -1, stranger = -1;
  if (answer_ == "accept") {
    // The stranger connects first, so the client meets the wrong caller before the right one.
    if (!strangerFrom_.empty()) stranger = ConnectFrom(strangerFrom_, hello->address, hello->port);
    back = ConnectFrom(callbackFrom_, hello->address, hello->port);
  }
  opening.Hold();
  ::close(first);
  if (back >= 0) {
    Link link(back, stop_);
    script_(link);
    if (link.fd() >= 0) ::close(link.fd());
  }
  if (stranger >= 0) ::close(stranger);
}
