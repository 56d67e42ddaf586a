/*
 * Tries a lock first without waiting and, if that fails, once more with the caller's waiting time.
 * Around the second try the status line announces the wait; it is cleared on success and tells who
 * holds the record on refusal. Releasing a lock that was obtained is left to the caller.
 */
#include "client/setup/lock_wait.h"

#include <QApplication>

#include "client/broker/broker_ui.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::setup {

bool LockShowingWait(TRPCBroker& broker, const QString& node, const QString& seconds,
                     const QString& what, const QString& refusal) {
  const QString lock = QStringLiteral("1");
  // Free records are taken at once, without a sign of waiting.
  if (mainwin::LockNode(broker, node, lock, QStringLiteral("0"))) return true;
  session::StatusMessage(QStringLiteral("Another user has this ") + what +
                             QStringLiteral(" open: waiting up to ") + seconds +
                             QStringLiteral(" seconds for it..."),
                         false);
  QString holder;
  bool held = false;
  {
    // The inner block ends the busy cursor as soon as the server has answered, before the message
    // box below can open.
    const broker::BusyCursor cursor;
    // The message and the cursor show before the wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Only this second try asks for the holder's name, since the first one ends without a message.
    held = mainwin::LockNode(broker, node, lock, seconds, &holder);
  }
  if (held) {
    session::StatusMessage(QString(), false);
    return true;
  }
  // Without a name from the server the status line says "another user", and the box shows the
  // refusal alone.
  const QString whom = holder.isEmpty() ? QStringLiteral("another user") : holder;
  session::StatusMessage(QStringLiteral("The ") + what + QStringLiteral(" is still in use by ") +
                             whom + QLatin1Char('.'),
                         false);
  ui::MessageDlg(ui::MsgKind::Information,
                 holder.isEmpty()
                     ? refusal
                     : refusal + QStringLiteral("\rIn use by ") + holder + QLatin1Char('.'),
                 ui::Button::Ok);
  return false;
}

}  // namespace zepa::setup
