// The steps the team and position windows' Remove commands share before the window lets go of
// the entry: the server's deletion check, the user's confirmation and the deletion itself.
#pragma once

#include <QString>

#include "client/ui/dialogs.h"

class TRPCBroker;

namespace zepa::setup {

// What one window's Remove says and deletes.
struct RemoveSteps {
  int kind;                 // the entry's kind for mainwin::CheckDeletion
  QString root;             // the file's global root, "^SCTM(404.51,"
  ui::MsgKind refusedKind;  // how a refusal of the check is shown
  QString refused;          // shown when the check refuses without a reason
  QString confirmTail;      // follows "You are about to delete the " and the name
  QString failed;           // shown when the deletion fails
  ui::Buttons failedButtons;
  int help;  // help context of the refusal (and of the failure with Help)
};

// True once the entry is deleted on the server; false when the check refused it, the user did
// not confirm or the deletion failed, each shown to the user.
bool ConfirmAndDelete(TRPCBroker& broker, const RemoveSteps& steps, const QString& ien,
                      const QString& name);

}  // namespace zepa::setup
