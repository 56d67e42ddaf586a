#include "client/setup/lock_wait.h"

#include <QApplication>

#include "client/broker/broker_ui.h"
#include "client/core/helpers/server_helpers.h"
#include "client/core/shell/shell.h"

namespace zepa::setup {

bool LockShowingWait(TRPCBroker& broker, const QString& node, const QString& seconds,
                     const QString& what) {
  const QString lock = QStringLiteral("1");
  // Free records are taken at once, without a sign of waiting.
  if (core::LockNode(broker, node, lock, QStringLiteral("0"))) return true;
  core::StatusMessage(QStringLiteral("Another user has this ") + what +
                          QStringLiteral(" open: waiting up to ") + seconds +
                          QStringLiteral(" seconds for it..."),
                      false);
  bool held = false;
  {
    const broker::BusyCursor cursor;
    // The message and the cursor show before the wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    held = core::LockNode(broker, node, lock, seconds);
  }
  core::StatusMessage(
      held ? QString()
           : QStringLiteral("The ") + what + QStringLiteral(" is still in use by another user."),
      false);
  return held;
}

}  // namespace zepa::setup
