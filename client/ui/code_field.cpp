/*
 * Masks a line edit through Qt's password mode and, when `capitals` is set, attaches a validator
 * that rewrites the input in place.
 */
#include "client/ui/code_field.h"

#include <QLineEdit>
#include <QValidator>

namespace zepa::ui {
namespace {

class CapitalsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Accepts every input; the work is in changing `input`.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

void MakeCodeField(QLineEdit& edit, bool capitals) {
  edit.setEchoMode(QLineEdit::Password);
  edit.setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  if (capitals) edit.setValidator(new CapitalsValidator(&edit));
}

}  // namespace zepa::ui
