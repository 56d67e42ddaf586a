// A window test against a real server: a fresh zepa-server on a fresh seeded database, a fresh
// settings folder, the scripted dialog seam, the broker's window hooks, and a broker pointed at
// the server (Server "127.0.0.1", ListenerPort the server's port).
#pragma once

#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "client/broker/broker.h"
#include "tests/support/qt/dialog_fixture.h"
#include "tests/support/server_process.h"

namespace zepa::test {

// Signs `broker` on silently as `user` (in `division` when the user works in several) and opens
// the application context; throws std::runtime_error when the context is refused.
void SignOnToApplication(TRPCBroker& broker, const SeededUser& user, const QString& division = {});

class ServerFixture : public DialogFixture {
 public:
  explicit ServerFixture(std::vector<std::string> serverArgs = {});
  ~ServerFixture();

  ServerProcess& server() { return *server_; }
  TRPCBroker& broker() { return *broker_; }
  // Another broker pointed at the same server.
  std::unique_ptr<TRPCBroker> newBroker() const;

  // SignOnToApplication of `broker` (the fixture's own by default) as the seeded user.
  void signOn(TRPCBroker& broker, const char* user = "ZEPA,ADMIN",
              const QString& division = {}) const;
  void signOn(const char* user = "ZEPA,ADMIN") { signOn(broker(), user); }

  // The seeded user's codes.
  QString access(const char* user) const;
  QString verify(const char* user) const;

 private:
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<TRPCBroker> broker_;
};

}  // namespace zepa::test
