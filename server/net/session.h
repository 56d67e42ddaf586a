// One client connection: the announcement on the connection the client opened, the call back to
// the client, and the call loop on that second connection.
#pragma once

#include "server/net/log.h"
#include "server/net/socket.h"
#include "server/rpc/dispatcher.h"

namespace zepa::net {

struct SessionSetup {
  const rpc::Dispatcher& dispatcher;
  rpc::Services& services;
  Log& log;
  int stop_fd;
};

void RunSession(Fd announcing, int id, const SessionSetup& setup);

}  // namespace zepa::net
