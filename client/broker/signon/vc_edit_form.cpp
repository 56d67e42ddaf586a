/*
 * Checks a new verify code locally, then sends the old, new and confirmed codes in one enciphered
 * parameter. Refusals keep the window open for another try, while a failed call is stored and
 * closes it, for TVCEdit to raise again. The mismatch count lives in the owner, so it goes on
 * across windows until the user edits the new code and leaves that field.
 */
#include "client/broker/signon/vc_edit_form.h"

#include <QFocusEvent>

#include "client/broker/remote_call.h"
#include "client/broker/signon/vc_edit.h"
#include "client/ui/code_field.h"
#include "client/ui/dialogs.h"
#include "client/ui/fixed_frame.h"
#include "ui_vc_edit_form.h"

namespace zepa::broker {

TfrmVCEdit::TfrmVCEdit(TVCEdit& owner, const QString& oldCode, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmVCEdit>()), owner_(owner) {
  ui_->setupUi(this);
  ui::FixedFrame(*this);
  for (QLineEdit* edit : {ui_->edtOldVC, ui_->edtNewVC, ui_->edtConfirmVC}) {
    ui::MakeCodeField(*edit, false);
    connect(edit, &QLineEdit::textChanged, this, &TfrmVCEdit::updateDefault);
  }
  ui_->edtOldVC->setText(oldCode);
  ui_->edtOldVC->setEnabled(false);
  // textEdited comes only from the user's typing, not from clear() or setText(), so emptying the
  // field after a refusal does not count as a change.
  connect(ui_->edtNewVC, &QLineEdit::textEdited, this, [this] { newChanged_ = true; });
  ui_->edtNewVC->installEventFilter(this);
  connect(ui_->btnOK, &QPushButton::clicked, this, &TfrmVCEdit::btnOKClick);
  connect(ui_->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_->btnHelp, &QPushButton::clicked, this, &TfrmVCEdit::btnHelpClick);
  ui_->edtNewVC->setFocus();
  updateDefault();
}

TfrmVCEdit::~TfrmVCEdit() = default;

// Leaving the new code after changing it starts the count of mismatches again. A message box
// taking the focus away from the window is not leaving the field.
bool TfrmVCEdit::eventFilter(QObject* watched, QEvent* event) {
  // The mark is needed because merely passing through the field must not restart the count.
  if (watched == ui_->edtNewVC && event->type() == QEvent::FocusOut && newChanged_) {
    auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      newChanged_ = false;
      owner_.setMismatches(0);
    }
  }
  // The event is passed on in every case, so the field still handles its loss of focus.
  return QDialog::eventFilter(watched, event);
}

void TfrmVCEdit::updateDefault() {
  // Enter triggers OK only once all three fields hold text.
  ui_->btnOK->setDefault(!ui_->edtOldVC->text().isEmpty() && !ui_->edtNewVC->text().isEmpty() &&
                         !ui_->edtConfirmVC->text().isEmpty());
}

void TfrmVCEdit::refuse(const QString& why) {
  ui::ShowMessage(QStringLiteral("Your VERIFY code was not changed.\r") + why +
                  QStringLiteral("\r"));
}

void TfrmVCEdit::fail() {
  // current_exception() is empty outside a handler, so this may be called only from within a catch
  // block.
  failure_ = std::current_exception();
  reject();
}

void TfrmVCEdit::btnOKClick() {
  // Codes travel in capitals, so they are compared in capitals too.
  QString oldCode = ui_->edtOldVC->text().toUpper();
  QString newCode = ui_->edtNewVC->text().toUpper();
  QString confirm = ui_->edtConfirmVC->text().toUpper();
  // Compared before the confirmation, so an unchanged code is refused without adding to the
  // mismatches.
  if (oldCode == newCode) {
    refuse(QStringLiteral("The new code is the same as the current one."));
    ui_->edtNewVC->clear();
    ui_->edtConfirmVC->clear();
    ui_->edtNewVC->setFocus();
    return;
  }
  if (newCode != confirm) {
    owner_.setMismatches(owner_.mismatches() + 1);
    // The first three mismatches keep the new code and ask only for the confirmation again. The
    // fourth empties both fields, since the new code itself may be mistyped.
    if (owner_.mismatches() > 3) {
      ui_->edtNewVC->clear();
      ui_->edtConfirmVC->clear();
      refuse(QStringLiteral("The confirmation code does not match."));
      ui_->edtNewVC->setFocus();
    } else {
      ui_->edtConfirmVC->clear();
      refuse(QStringLiteral("The confirmation code does not match.  Try again."));
      ui_->edtConfirmVC->setFocus();
    }
    return;
  }
  QStringList reply;
  try {
    // Each code is enciphered separately and the parts are joined with "^", giving
    // old^new^confirmation in a single literal.
    reply = CallLines(*owner_.RPCBroker(), QStringLiteral("XUS CVC"),
                      {EncipherText(oldCode) + QLatin1Char('^') + EncipherText(newCode) +
                       QLatin1Char('^') + EncipherText(confirm)});
  } catch (...) {
    fail();
    return;
  }
  if (reply.value(0) == QStringLiteral("0")) {
    ui::ShowMessage(QStringLiteral("Your VERIFY CODE has been changed"));
    accept();
    return;
  }
  refuse(reply.value(1));
  ui_->edtNewVC->clear();
  ui_->edtConfirmVC->clear();
  ui_->edtNewVC->setFocus();
}

void TfrmVCEdit::btnHelpClick() {
  QString text;
  try {
    text = owner_.helpText();
  } catch (...) {
    // A failed help call closes the window just as a failed change does.
    fail();
    return;
  }
  ui::ShowMessage(text);
}

}  // namespace zepa::broker
