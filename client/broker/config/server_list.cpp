/*
 * Stores each server as a settings name of the form server,port with an empty value, and splits
 * such a name back into its parts.
 */
#include "client/broker/config/server_list.h"

#include "client/broker/config/settings.h"

namespace zepa::settings {

QStringList KnownServers() {
  QStringList servers = ValueNames(Root::Machine, kServersKey);
  // Machine entries come first; a user entry that differs from one only in letter case is dropped.
  for (const auto& name : ValueNames(Root::User, kServersKey))
    if (!servers.contains(name, Qt::CaseInsensitive)) servers << name;
  if (servers.isEmpty()) {
    Write(Root::Machine, kServersKey, kDefaultServerEntry, QString());
    servers << kDefaultServerEntry;
  }
  return servers;
}

void AddUserServer(const QString& entry) {
  Write(Root::User, kServersKey, entry, QString());
}

ServerEntry SplitServerEntry(const QString& entry) {
  qsizetype comma = entry.indexOf(QLatin1Char(','));
  // Without a comma the whole text is the server and the port is empty; alpha,9200 gives alpha and
  // 9200.
  if (comma < 0) return {entry, {}};
  return {entry.left(comma), entry.mid(comma + 1)};
}

}  // namespace zepa::settings
