/*
 * Asks the user before an assignment goes ahead or unsaved edits are left behind. MayLeaveChanges
 * builds on UnsavedChangesPrompt and reduces its three answers to going on or staying.
 */
#include "client/mainwin/limits/prompts.h"

#include "client/datadict/filer.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {

using ui::Button;
using ui::MsgKind;

bool ConfirmClosedTeam() {
  return ui::MessageDlg(MsgKind::Confirmation,
                        QStringLiteral("This team is closed to further patient assignments.\r"
                                       "While you are not currently prevented from assigning\r"
                                       "this patient, you may want to check before continuing.\r"
                                       "Do you wish to assign this patient now?"),
                        Button::Yes | Button::No) == Button::Yes;
}

int UnsavedChangesPrompt(TFMFiler& filer) {
  // With the session lost there is no server left to save to, so the question is skipped and the
  // caller may go on.
  if (!filer.HasChanges() || session::SessionLost()) return ucDiscard;
  switch (ui::MessageDlg(MsgKind::Confirmation,
                         QStringLiteral("You have not saved your current changes!\r"
                                        "Do you want to save them now?"),
                         Button::Yes | Button::No | Button::Abort)) {
    case Button::Yes:
      return ucSave;
    case Button::No:
      return ucDiscard;
    // Abort and whatever else the box may return count as staying, so edits are given up only on
    // an explicit No.
    default:
      return ucStay;
  }
}

bool MayLeaveChanges(TFMFiler& filer, const std::function<bool()>& save) {
  switch (UnsavedChangesPrompt(filer)) {
    case ucSave:
      // A save that answers false keeps the user on the record.
      return save();
    case ucStay:
      return false;
    default:
      return true;
  }
}

}  // namespace zepa::mainwin
