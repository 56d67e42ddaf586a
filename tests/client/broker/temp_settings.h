// Points the broker's settings stores at a fresh folder for as long as it lives, so tests never
// read or write the user's real settings nor each other's.
#pragma once

#include <QTemporaryDir>

class TemporarySettings {
 public:
  TemporarySettings() { qputenv("ZEPA_SETTINGS_DIR", dir_.path().toUtf8()); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};
