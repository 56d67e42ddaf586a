/*
 * Joins the help file's name to the folder read from the machine settings, keeping the bare name
 * when that setting is empty.
 */
#include "client/broker/config/agent_help.h"

#include <QDir>

#include "client/broker/config/settings.h"

namespace zepa::settings {

QString AgentHelpFile() {
  const QString file = QStringLiteral("tavro.hlp");
  QString folder = ReadOnly(Root::Machine, kBrokerKey, QStringLiteral("BrokerDr"));
  return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

}  // namespace zepa::settings
