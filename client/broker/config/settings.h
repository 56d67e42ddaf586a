// The broker's machine and user settings stores. Each is an INI file kept through QSettings in
// the folder named by ZEPA_SETTINGS_DIR, else in the user's configuration folder under "zepa".
// Keys are written as "Software\Orvik\Broker"; failures are silent: a read gives the default, a
// write does nothing.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::settings {

enum class Root { Machine, User };

inline const QString kBrokerKey = QStringLiteral("Software\\Orvik\\Broker");
inline const QString kServersKey = QStringLiteral("Software\\Orvik\\Broker\\Servers");
inline const QString kSignonKey = QStringLiteral("Software\\Orvik\\Signon");

// The folder that holds "machine.ini" and "user.ini".
QString Folder();

// The value, or `fallback` written back and returned when the value is missing.
QString Read(Root root, const QString& key, const QString& name, const QString& fallback);
// The value, or an empty text when missing; nothing is written.
QString ReadOnly(Root root, const QString& key, const QString& name);
void Write(Root root, const QString& key, const QString& name, const QString& value);
// The value names directly under the key, in the store's order.
QStringList ValueNames(Root root, const QString& key);

}  // namespace zepa::settings
