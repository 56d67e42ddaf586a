/*
 * Answers connections that are turned away and holds them half-closed until the client leaves or
 * their time is up. Add fills kept_, Watch and PollTimeout prepare a poll over it, and Serve takes
 * the results. Serve matches results to connections by position alone, so kept_ must not change
 * between Watch and Serve.
 */
#include "server/net/refusals.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

#include "common/wire.h"

namespace zepa::net {

void Refusals::Add(Fd connection, std::string address, std::string_view reason) {
  // A few dozen bytes on a new connection: the socket buffer takes them at once.
  std::string reply = wire::BuildReply(reason);
  send(connection.get(), reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (kept_.size() >= kMostKept) {
    connection.Abort();
    log_.Line("listener: reset the refused connection from " + address + ": " +
              std::to_string(kMostKept) + " refused connections are kept already");
    return;
  }
  // Only the sending side closes: the client reads the reply to its end, while an announcement
  // still under way can arrive and be drained in Serve.
  shutdown(connection.get(), SHUT_WR);
  kept_.push_back({std::move(connection), std::move(address), Clock::now() + kKept});
}

void Refusals::Watch(std::vector<pollfd>& fds) const {
  for (const Kept& k : kept_) fds.push_back({k.fd.get(), POLLIN, 0});
}

int Refusals::PollTimeout() const {
  if (kept_.empty()) return -1;
  auto first = std::min_element(kept_.begin(), kept_.end(), [](const Kept& a, const Kept& b) {
                 return a.until < b.until;
               })->until;
  // Rounded up, so that 0.4 ms left waits 1 ms; rounded down it would be 0, and the poll would
  // spin until the time came.
  auto left = std::chrono::ceil<std::chrono::milliseconds>(first - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

void Refusals::Serve(const pollfd* fds) {
  auto now = Clock::now();
  std::vector<Kept> still;
  for (size_t i = 0; i < kept_.size(); ++i) {
    bool gone = false;
    if (fds[i].revents) {
      char scratch[512];
      ssize_t n = recv(kept_[i].fd.get(), scratch, sizeof scratch, MSG_DONTWAIT);
      gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
    if (!gone && kept_[i].until > now)
      still.push_back(std::move(kept_[i]));
    else
      log_.Line("listener: closed the refused connection from " + kept_[i].address + ": " +
                (gone ? "the client left" : "its " + std::to_string(kKept.count()) + " s are up"));
  }
  kept_ = std::move(still);
}

}  // namespace zepa::net
