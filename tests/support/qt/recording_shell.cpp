/*
 * Takes the place of the session's shell while it exists and keeps status calls as text that tests
 * can compare.
 */
#include "tests/support/qt/recording_shell.h"

namespace zepa::test {

RecordingShell::RecordingShell(TRPCBroker& broker)
    : broker_(broker), previous_(session::InstallShell(this)) {}

RecordingShell::~RecordingShell() {
  // Puts back the shell that was replaced, so nested recorders must go in reverse order.
  session::InstallShell(previous_);
}

void RecordingShell::StatusMessage(const QString& text, bool beep) {
  statusMessages << (beep ? text + QStringLiteral(" (beep)") : text);
}

void RecordingShell::StatusMemoMessage(int index, bool beep, bool highlight) {
  QString entry = QString::number(index);
  if (beep) entry += QStringLiteral(" (beep)");
  if (highlight) entry += QStringLiteral(" (highlight)");
  memoMessages << entry;
}

}  // namespace zepa::test
