/*
 * Keeps a line edit in step with one field by comparing its text with entryText_, the text
 * recorded as the entry state. Commit validates a changed text, then either shows and reports the
 * validated value or puts the entry text back.
 */
#include "client/datadict/gui/fm_edit.h"

#include "client/datadict/validator.h"
#include "client/ui/typed_text_guard.h"

TFMEdit::TFMEdit(QWidget* parent)
    : QLineEdit(parent), TFMWidgetControl(static_cast<QWidget&>(*this)) {
  zepa::ui::GuardTypedText(this);
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& now) { Modified = now != entryText_; });
}

void TFMEdit::Fill(const TFMFieldObj& field) {
  TakeFieldIENS(field);
  setText(field.ExternalValue);
  StoreFilledValues(field);
}

bool TFMEdit::ValidateValue() {
  return ValidateWith(text());
}

void TFMEdit::SetTextFromCode(const QString& text) {
  setText(text);
  Commit();
}

void TFMEdit::Commit() {
  if (!CommitWanted() || !FMValidator()) return;
  const QString typed = text();
  // Deletion is refused just where a required field had a value: "ABC" changed to "@" is reverted,
  // while a field that began empty goes on to validation.
  if ((typed.isEmpty() || typed == QLatin1String("@")) && FMRequired && !entryText_.isEmpty()) {
    Warn(QStringLiteral("A value") + ForDisplayName() + QStringLiteral(" is required"));
    Revert();
    return;
  }
  if (ValidateValue()) {
    setText(ExternalValue);
    ReportChange();
    return;
  }
  if (!FMValidator()->Errors().empty()) FMValidator()->ShowErrors();
  Revert();
}

void TFMEdit::Revert() {
  setText(entryText_);
  Modified = false;
  TakeFocusBack();
}
