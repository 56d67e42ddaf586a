// A zepa-server on loopback for the broker tests, a settings folder of their own, and brokers
// pointed at the server.
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "client/broker/broker.h"
#include "tests/client/broker/temp_settings.h"
#include "tests/support/server_process.h"

class LiveServer {
 public:
  // Failed sign-ons are part of the tests, so the address lock-out is kept out of their way.
  explicit LiveServer(std::vector<std::string> args = {"--lockout-tries", "100000"});

  zepa::test::ServerProcess& process() { return server_; }
  QString access(const char* user) const;
  QString verify(const char* user) const;

  // A broker on the server; with a user it signs on silently with that user's codes.
  std::unique_ptr<TRPCBroker> Broker(const char* user = nullptr) const;

  QString Log() const;
  // Log lines that say a session began, and that one ended with the farewell.
  int SessionsBegun() const;
  int SessionsSaidGoodbye() const;
  // The farewells, once every session but `open` ones has logged its end.
  int GoodbyesWhenSettled(int open) const;

 private:
  TemporarySettings settings_;
  zepa::test::ServerProcess server_;
};
