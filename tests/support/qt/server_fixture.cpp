#include "tests/support/qt/server_fixture.h"

#include "client/broker/signon/install_broker_ui.h"

namespace zepa::test {

ServerFixture::ServerFixture(std::vector<std::string> serverArgs)
    : server_(std::make_unique<ServerProcess>(std::move(serverArgs))) {
  broker::InstallBrokerUi();
  broker_ = newBroker();
}

ServerFixture::~ServerFixture() {
  broker_.reset();
}

std::unique_ptr<TRPCBroker> ServerFixture::newBroker() const {
  auto b = std::make_unique<TRPCBroker>();
  b->setServer(QStringLiteral("127.0.0.1"));
  b->setListenerPort(server_->port());
  return b;
}

QString ServerFixture::access(const char* user) const {
  return QString::fromStdString(server_->user(user).access);
}

QString ServerFixture::verify(const char* user) const {
  return QString::fromStdString(server_->user(user).verify);
}

}  // namespace zepa::test
