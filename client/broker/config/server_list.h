// The list of known servers: value names "server,port" under "Software\Orvik\Broker\Servers" in
// the machine and the user store.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::settings {

inline const QString kDefaultServerEntry = QStringLiteral("BROKERSERVER,9200");

// The machine store's entries, then the user store's entries not listed yet (letter case
// ignored). When both stores are empty, the default entry is written to the machine store and
// listed.
QStringList KnownServers();

// Adds an entry to the user store.
void AddUserServer(const QString& entry);

struct ServerEntry {
  QString server;  // the text before the first ","
  QString port;    // the text after it; empty without ","
};
ServerEntry SplitServerEntry(const QString& entry);

}  // namespace zepa::settings
