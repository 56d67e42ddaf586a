// Queuing a setup window's fields on its filer as the user leaves or clicks them. Each function
// leaves the window's own follow-up (Save and Undo, messages) to the caller.
#pragma once

#include <functional>

class TFMCheckBox;
class TFMComboBoxLookUp;
class TFMEdit;
class TFMFiler;
class TFMMemo;

namespace zepa::setup {

enum class EditOutcome { Unchanged, Queued, Refused };

// A changed edit: without thousands separators when `dropSeparators`, validated, and queued.
// A value the dictionary refuses is told with `tellRefusal`; its text stays, still marked
// changed and not queued, for the user to correct.
EditOutcome QueueEdit(TFMEdit& edit, TFMFiler& filer, bool dropSeparators,
                      const std::function<void()>& tellRefusal);
// A changed memo is queued; true when it was.
bool QueueMemo(TFMMemo& memo, TFMFiler& filer);
// A changed lookup box: its picked entry, or nothing when emptied, is queued; true when queued.
bool QueueLookup(TFMComboBoxLookUp& combo, TFMFiler& filer);
// A clicked check box is queued while it differs from what was read, and taken back otherwise.
void QueueCheckBox(TFMCheckBox& box, TFMFiler& filer);

}  // namespace zepa::setup
