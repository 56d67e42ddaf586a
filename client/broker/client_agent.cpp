#include "client/broker/client_agent.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "client/broker/config/settings.h"

namespace zepa::broker {

void StartClientAgent() {
  using namespace zepa::settings;
  QString folder = ReadOnly(Root::Machine, kBrokerKey, QStringLiteral("BrokerDr"));
  // Only a configured folder: a bare name would run whatever file the current folder holds.
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) return;
  QFileInfo agent(QDir(folder).filePath(QStringLiteral("Tavro.Exe")));
  if (agent.isFile()) QProcess::startDetached(agent.absoluteFilePath(), {});
}

}  // namespace zepa::broker
