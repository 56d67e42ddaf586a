/*
 * Keeps named texts in two INI files, one per root, that share a folder. Each call opens its own
 * QSettings object, turns the backslash key into a group and does its one job; destroying the
 * object then saves any change, so no state is held between calls.
 */
#include "client/broker/config/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace zepa::settings {
namespace {

std::unique_ptr<QSettings> Open(Root root) {
  // Runs on every open, so even a plain read creates the folder and its missing parents.
  QDir().mkpath(Folder());
  QString file = root == Root::Machine ? QStringLiteral("machine.ini") : QStringLiteral("user.ini");
  return std::make_unique<QSettings>(QDir(Folder()).filePath(file), QSettings::IniFormat);
}

// Registry paths use backslashes; QSettings groups use slashes.
QString Group(const QString& key) {
  return QString(key).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

}  // namespace

QString Folder() {
  QString dir = qEnvironmentVariable("ZEPA_SETTINGS_DIR");
  if (dir.isEmpty())
    dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
              .filePath(QStringLiteral("zepa"));
  return dir;
}

QString ReadOnly(Root root, const QString& key, const QString& name) {
  auto s = Open(root);
  s->beginGroup(Group(key));
  return s->value(name).toString();
}

QString Read(Root root, const QString& key, const QString& name, const QString& fallback) {
  auto s = Open(root);
  s->beginGroup(Group(key));
  // A stored empty text counts as present and is returned as it is; the fallback replaces only a
  // missing name.
  if (s->contains(name)) return s->value(name).toString();
  s->setValue(name, fallback);
  return fallback;
}

void Write(Root root, const QString& key, const QString& name, const QString& value) {
  auto s = Open(root);
  s->beginGroup(Group(key));
  s->setValue(name, value);
}

QStringList ValueNames(Root root, const QString& key) {
  auto s = Open(root);
  s->beginGroup(Group(key));
  return s->childKeys();
}

}  // namespace zepa::settings
