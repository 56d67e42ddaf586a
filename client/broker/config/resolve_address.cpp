/*
 * Turns a server name into display text by running Qt's asynchronous look-up inside a local event
 * loop, so the caller still gets a plain return value.
 */
#include "client/broker/config/resolve_address.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QRegularExpression>

#include <optional>

namespace zepa::broker {
namespace {

// The local loop lets other events run, so a second call can arrive before the first returns; this
// flag turns it away.
bool lookupRunning = false;

QString FirstAddress(const QHostInfo& info) {
  if (info.error() == QHostInfo::HostNotFound) return QStringLiteral("Unknown!");
  if (info.error() != QHostInfo::NoError) return QStringLiteral("Error in GetHostByName");
  const auto addresses = info.addresses();
  for (const auto& a : addresses)
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a.toString();
  return addresses.isEmpty() ? QStringLiteral("Unknown!") : addresses.first().toString();
}

}  // namespace

QString ResolveAddress(const QString& name) {
  static const QRegularExpression dotted(QStringLiteral("^[0-9.]+$"));
  if (name.isEmpty()) return QStringLiteral("No Name to Resolve!");
  if (dotted.match(name).hasMatch()) return name;
  if (lookupRunning) return QStringLiteral("Call in Progress");
  lookupRunning = true;
  std::optional<QString> answer;
  QEventLoop loop;
  QHostInfo::lookupHost(name, &loop, [&](const QHostInfo& info) {
    answer = FirstAddress(info);
    loop.quit();
  });
  // Entered only without an answer: a quit before exec has no effect, and the loop would then wait
  // for an answer already given.
  if (!answer) loop.exec();
  lookupRunning = false;
  return answer.value_or(QStringLiteral("Error in GetHostByName"));
}

}  // namespace zepa::broker
