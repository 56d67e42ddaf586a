/*
 * Translates between a stored internal value and the checked state of a button. Fill sets the
 * state from the value, a click compares the new state with the one kept by RecordEntryState to
 * set Modified, and Commit writes the state back to the held values and reports the change. Qt
 * sends clicked only for user action or click(), not for setChecked or setCheckState, so filling
 * does not run the click handlers.
 */
#include "client/datadict/gui/fm_check_box.h"

// --- TFMCheckBox -----------------------------------------------------------------------------

TFMCheckBox::TFMCheckBox(QWidget* parent)
    : QCheckBox(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  connect(this, &QCheckBox::clicked, this, [this] {
    if (checkState() != Qt::PartiallyChecked) setTristate(false);  // grayed only until clicked
    Modified = checkState() != entryState_;
  });
}

void TFMCheckBox::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  const QString& value = field.InternalValue;
  // Ends a grayed state left by an earlier Fill. With "Y" and "N" as the two values, "Y" checks
  // the box, "N" or an empty value unchecks it, and "X" grays it.
  setTristate(false);
  if (value == FMValueChecked) {
    setCheckState(Qt::Checked);
  } else if (!value.isEmpty() && value != FMValueUnchecked) {
    setTristate(true);  // a value that is neither
    setCheckState(Qt::PartiallyChecked);
  } else {
    setCheckState(Qt::Unchecked);
  }
  StoreFilledValues(field);
}

bool TFMCheckBox::ValidateValue() {
  // A grayed box stands for neither value, so there is nothing to pass to ValidateWith; the held
  // values are emptied and it counts as valid.
  if (checkState() == Qt::PartiallyChecked) {
    InternalValue.clear();
    ExternalValue.clear();
    return true;
  }
  return ValidateWith(isChecked() ? FMValueChecked : FMValueUnchecked);
}

void TFMCheckBox::Commit() {
  if (!CommitWanted()) return;
  if (checkState() == Qt::Checked) {
    InternalValue = FMValueChecked;
    ExternalValue = text();
  } else {
    InternalValue = FMValueUnchecked;
  }
  ReportChange();
}

// --- TFMRadioButton --------------------------------------------------------------------------

TFMRadioButton::TFMRadioButton(QWidget* parent)
    : QRadioButton(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  connect(this, &QRadioButton::clicked, this, [this] { Modified = isChecked() != entryChecked_; });
}

void TFMRadioButton::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  // A button of an exclusive set cannot be unchecked while it is exclusive.
  const bool exclusive = autoExclusive();
  setAutoExclusive(false);
  setChecked(field.InternalValue == FMValueChecked);
  setAutoExclusive(exclusive);
  StoreFilledValues(field);
}

bool TFMRadioButton::ValidateValue() {
  // An unchecked button has no value of its own, so it passes as empty without ValidateWith.
  if (!isChecked()) {
    InternalValue.clear();
    ExternalValue.clear();
    return true;
  }
  return ValidateWith(FMValueChecked);
}

void TFMRadioButton::Commit() {
  if (!CommitWanted()) return;
  if (isChecked()) {
    InternalValue = FMValueChecked;
    ExternalValue = text();
  } else {
    InternalValue.clear();
    ExternalValue.clear();
  }
  ReportChange();
}
