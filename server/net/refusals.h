// Connections turned away before the call back. Each is answered at once with the reason, in
// the place of the announcement's answer, and kept half-closed for a moment so that the
// client can read it: closing at once, before the client's announcement has arrived, would
// answer that with a reset, which may throw the reason away.
#pragma once

#include <poll.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "server/net/log.h"
#include "server/net/socket.h"

namespace zepa::net {

class Refusals {
 public:
  explicit Refusals(Log& log) : log_(log) {}
  static constexpr size_t kMostKept = 64;  // beyond these, a refused connection is reset
  static constexpr std::chrono::seconds kKept{2};

  // Each connection's end is logged, as its refusal was, by the address it came from.
  void Add(Fd connection, std::string address, std::string_view reason);
  // Appends one entry for each connection kept, to be handed to Serve after the poll.
  void Watch(std::vector<pollfd>& fds) const;
  // How long a poll may wait before a kept connection is due to go; -1 when none is kept.
  int PollTimeout() const;
  // Reads and drops what the clients sent; closes the connections whose client has gone and
  // those kept long enough. `fds` are the entries Watch appended, with their results.
  void Serve(const pollfd* fds);

 private:
  struct Kept {
    Fd fd;
    std::string address;
    Clock::time_point until;
  };
  Log& log_;
  std::vector<Kept> kept_;
};

}  // namespace zepa::net
