/*
 * Takes what the user left in a field, brings its InternalValue into line with it where needed,
 * and registers the field with the filer for a later save. For the edit, memo and lookup box the
 * Modified flag is the sign that there is work to do, and it is cleared on the way. The check box
 * has no such step: it compares its value with the one that was read.
 */
#include "client/setup/field_queue.h"

#include "client/datadict/filer.h"
#include "client/datadict/gui/fm_check_box.h"
#include "client/datadict/gui/fm_combo_box_lookup.h"
#include "client/datadict/gui/fm_edit.h"
#include "client/datadict/gui/fm_memo.h"

namespace zepa::setup {

EditOutcome QueueEdit(TFMEdit& edit, TFMFiler& filer, bool dropSeparators,
                      const std::function<void()>& tellRefusal) {
  if (!edit.Modified) return EditOutcome::Unchanged;
  edit.Modified = false;
  if (dropSeparators) edit.setText(edit.text().remove(QLatin1Char(',')));
  edit.InternalValue = edit.text();
  if (edit.ValidateValue()) {
    filer.RegisterChange(&edit);
    return EditOutcome::Queued;
  }
  tellRefusal();
  // The typed text stays for the user to correct; nothing of it is queued.
  edit.InternalValue = edit.FilledInternal;
  // Marked changed again, so that the next call validates the text once more instead of returning
  // Unchanged.
  edit.Modified = true;
  return EditOutcome::Refused;
}

bool QueueMemo(TFMMemo& memo, TFMFiler& filer) {
  if (!memo.Modified) return false;
  memo.Modified = false;
  filer.RegisterChange(&memo);
  return true;
}

bool QueueLookup(TFMComboBoxLookUp& combo, TFMFiler& filer) {
  if (!combo.Modified) return false;
  combo.Modified = false;
  if (combo.currentText().isEmpty()) {
    // A box emptied when its value was already empty has nothing to delete, so nothing is queued.
    if (combo.InternalValue.isEmpty()) return false;
    combo.InternalValue.clear();
  } else if (const TFMRecordPtr record = combo.SelectedRecord()) {
    combo.InternalValue = record->IEN;
  }
  filer.RegisterChange(&combo);
  return true;
}

void QueueCheckBox(TFMCheckBox& box, TFMFiler& filer) {
  box.InternalValue = box.isChecked() ? box.FMValueChecked : box.FMValueUnchecked;
  // A box clicked twice is back at the value that was read, so its earlier registration is
  // withdrawn.
  if (box.InternalValue != box.FilledInternal)
    filer.RegisterChange(&box);
  else
    filer.UnregisterChange(&box);
}

}  // namespace zepa::setup
