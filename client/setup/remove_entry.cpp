/*
 * Runs a deletion as a chain of server check, confirmation and delete, where the first step that
 * does not succeed ends it with false. The texts, the file root and the help context come from
 * RemoveSteps, so callers differ in wording but not in order.
 */
#include "client/setup/remove_entry.h"

#include "client/mainwin/helpers/check_deletion.h"
#include "client/mainwin/helpers/server_helpers.h"

namespace zepa::setup {

bool ConfirmAndDelete(TRPCBroker& broker, const RemoveSteps& steps, const QString& ien,
                      const QString& name) {
  QString message;
  if (!mainwin::CheckDeletion(broker, steps.kind, ien, message)) {
    // A reason from the server takes the place of the general refusal text.
    ui::MessageDlg(steps.refusedKind, message.isEmpty() ? steps.refused : message,
                   ui::Button::Ok | ui::Button::Help, steps.help);
    return false;
  }
  if (ui::MessageDlg(ui::MsgKind::Confirmation,
                     QStringLiteral("You are about to delete the ") + name + steps.confirmTail,
                     ui::Button::Yes | ui::Button::Cancel) != ui::Button::Yes)
    return false;
  // The caller gives up its lock only once the entry is gone.
  if (!mainwin::DeleteEntry(broker, steps.root, ien)) {
    // Without a Help button the help context is passed as 0.
    ui::MessageDlg(ui::MsgKind::Warning, steps.failed, steps.failedButtons,
                   steps.failedButtons.testFlag(ui::Button::Help) ? steps.help : 0);
    return false;
  }
  return true;
}

}  // namespace zepa::setup
