/*
 * Brings up one zepa-server and hands out brokers that point at it. Without a user a broker keeps
 * its KernelLogIn start value and has no codes, which leads to the window sign-on. Session counts
 * come from phrases in the server's log, read anew at each call. GoodbyesWhenSettled compares two
 * of them: with 5 sessions begun and 1 open it waits for 4 farewells.
 */
#include "tests/client/broker/live_server.h"

#include <QFile>
#include <QTest>

LiveServer::LiveServer(std::vector<std::string> args) : server_(std::move(args)) {}

QString LiveServer::access(const char* user) const {
  return QString::fromStdString(server_.user(user).access);
}

QString LiveServer::verify(const char* user) const {
  return QString::fromStdString(server_.user(user).verify);
}

std::unique_ptr<TRPCBroker> LiveServer::Broker(const char* user) const {
  auto b = std::make_unique<TRPCBroker>();
  b->setServer(QStringLiteral("127.0.0.1"));
  b->setListenerPort(server_.port());
  if (user) {
    b->setKernelLogIn(false);
    b->setPresetCodes(access(user) + QLatin1Char(';') + verify(user));
  }
  return b;
}

QString LiveServer::Log() const {
  QFile f(QString::fromStdString(server_.logPath()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

int LiveServer::SessionsBegun() const {
  return int(Log().count(QStringLiteral(": connection from ")));
}

int LiveServer::SessionsSaidGoodbye() const {
  return int(Log().count(QStringLiteral(": ended: #BYE#")));
}

int LiveServer::GoodbyesWhenSettled(int open) const {
  // A wait that runs out returns the count there is, for the caller to compare.
  (void)QTest::qWaitFor([&] { return SessionsSaidGoodbye() == SessionsBegun() - open; }, 5000);
  return SessionsSaidGoodbye();
}
