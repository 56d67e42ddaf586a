// What every window test starts from: a fresh, empty settings folder (ZEPA_SETTINGS_DIR) and the
// scripted dialog seam. Both are put back when the fixture goes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/qt/scripted_dialogs.h"

namespace zepa::test {

class DialogFixture {
 public:
  DialogFixture();
  ~DialogFixture();
  DialogFixture(const DialogFixture&) = delete;
  DialogFixture& operator=(const DialogFixture&) = delete;

  ScriptedDialogs& dialogs() { return *dialogs_; }
  // Unscripted dialogs, dialogs left open and script left unused; empty when all went to plan.
  QString problems() const;

 private:
  QTemporaryDir dir_;
  QByteArray previousFolder_;
  bool hadFolder_;
  std::unique_ptr<ui::Dialogs> previous_;
  ScriptedDialogs* dialogs_;
};

}  // namespace zepa::test
