/*
 * Aims brokers at a server process started for one fixture and signs them on with the codes of its
 * seeded users.
 */
#include "tests/support/qt/server_fixture.h"

#include <stdexcept>

#include "client/broker/signon/install_broker_ui.h"

namespace zepa::test {

void SignOnToApplication(TRPCBroker& broker, const SeededUser& user, const QString& division) {
  broker.setKernelLogIn(false);
  broker.LogIn().Division = division;
  // Both codes travel in one string, so AB1 and CD2 become "AB1;CD2". Mode, division and codes are
  // set before setConnected(true), which signs on with them.
  broker.setPresetCodes(QString::fromStdString(user.access + ";" + user.verify));
  broker.setConnected(true);
  if (!broker.CreateContext(QStringLiteral("SCMC ZEPA GUI WORKSTATION")))
    throw std::runtime_error("the application context was refused to " + user.name);
}

ServerFixture::ServerFixture(std::vector<std::string> serverArgs)
    : server_(std::make_unique<ServerProcess>(std::move(serverArgs))) {
  broker::InstallBrokerUi();
  // The port is known only once server_ is up, so the broker comes after it.
  broker_ = newBroker();
}

ServerFixture::~ServerFixture() {
  // Dropped here, while the server process still runs.
  broker_.reset();
}

std::unique_ptr<TRPCBroker> ServerFixture::newBroker() const {
  auto b = std::make_unique<TRPCBroker>();
  b->setServer(QStringLiteral("127.0.0.1"));
  b->setListenerPort(server_->port());
  return b;
}

void ServerFixture::signOn(TRPCBroker& broker, const char* user, const QString& division) const {
  SignOnToApplication(broker, server_->user(user), division);
}

QString ServerFixture::access(const char* user) const {
  return QString::fromStdString(server_->user(user).access);
}

QString ServerFixture::verify(const char* user) const {
  return QString::fromStdString(server_->user(user).verify);
}

}  // namespace zepa::test
