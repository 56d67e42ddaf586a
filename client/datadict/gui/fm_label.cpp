/*
 * Shows the external value; validation reads the label's text back, so it must hold that form.
 */
#include "client/datadict/gui/fm_label.h"

TFMLabel::TFMLabel(QWidget* parent)
    : QLabel(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {}

void TFMLabel::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  setText(field.ExternalValue);
  StoreFilledValues(field);
}

bool TFMLabel::ValidateValue() {
  return ValidateWith(text());
}
