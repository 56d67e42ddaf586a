// The confirmations many windows ask: assigning to a closed team, and leaving unsaved changes.
#pragma once

class TFMFiler;

namespace zepa::core {

// Asks whether to assign a patient to a team closed to further assignments; true on Yes.
bool ConfirmClosedTeam();

enum UnsavedChoice { ucSave = 0, ucDiscard = 1, ucStay = 2 };
// ucDiscard when the filer holds no changes; otherwise the user chooses with Yes (save),
// No (discard) or Abort (stay).
int UnsavedChangesPrompt(TFMFiler& filer);

}  // namespace zepa::core
