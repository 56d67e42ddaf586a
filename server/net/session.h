// One client connection: the announcement on the connection the client opened, the call back to
// the client, and the call loop on that second connection.
#pragma once

#include <chrono>

#include "server/net/log.h"
#include "server/net/socket.h"
#include "server/rpc/dispatcher.h"

namespace zepa::net {

struct SessionLimits {
  // The longest a session may stay silent between calls, or take to send one whole frame.
  // Clients learn it from "XWB GET BROKER INFO" and send their keep-alive well within it.
  std::chrono::seconds idle{180};
  // The longest a reply may wait for the client to take it.
  std::chrono::seconds send{60};
};

struct SessionSetup {
  const rpc::Dispatcher& dispatcher;
  rpc::Services& services;
  Log& log;
  int stop_fd;
  SessionLimits limits;
};

void RunSession(Fd announcing, int id, const SessionSetup& setup);

}  // namespace zepa::net
