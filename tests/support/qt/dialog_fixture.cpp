/*
 * Saves the settings variable and the installed dialogs, replaces both for one test, and restores
 * them on destruction.
 */
#include "tests/support/qt/dialog_fixture.h"

#include <QtGlobal>

namespace zepa::test {

DialogFixture::DialogFixture()
    : previousFolder_(qgetenv("ZEPA_SETTINGS_DIR")),
      hadFolder_(qEnvironmentVariableIsSet("ZEPA_SETTINGS_DIR")) {
  qputenv("ZEPA_SETTINGS_DIR", dir_.path().toLocal8Bit());
  auto scripted = std::make_unique<ScriptedDialogs>();
  // Kept as a plain pointer because Install takes over ownership in the next step.
  dialogs_ = scripted.get();
  previous_ = ui::Install(std::move(scripted));
}

DialogFixture::~DialogFixture() {
  ui::Install(std::move(previous_));
  // qgetenv gives an empty result for an unset variable as well as an empty one; this flag tells
  // them apart.
  if (hadFolder_)
    qputenv("ZEPA_SETTINGS_DIR", previousFolder_);
  else
    qunsetenv("ZEPA_SETTINGS_DIR");
}

QString DialogFixture::problems() const {
  return (dialogs_->failures + dialogs_->leftovers()).join(QStringLiteral("; "));
}

}  // namespace zepa::test
