// The confirmations many windows ask: assigning to a closed team, and leaving unsaved changes.
#pragma once

#include <functional>

class TFMFiler;

namespace zepa::mainwin {

// Asks whether to assign a patient to a team closed to further assignments; true on Yes.
bool ConfirmClosedTeam();

enum UnsavedChoice { ucSave = 0, ucDiscard = 1, ucStay = 2 };
// ucDiscard when the filer holds no changes or the session was lost; otherwise the user
// chooses with Yes (save), No (discard) or Abort (stay).
int UnsavedChangesPrompt(TFMFiler& filer);
// The same question before the window turns away from its record: true to go on. Yes runs
// `save`, whose answer is the result; No goes on; Abort stays.
bool MayLeaveChanges(TFMFiler& filer, const std::function<bool()>& save);

}  // namespace zepa::mainwin
