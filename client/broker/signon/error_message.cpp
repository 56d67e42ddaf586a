/*
 * Shows the given text in a dialog that stays on top, as the sign-on window does, and closes on
 * OK; plain text keeps markup in it from being interpreted.
 */
#include "client/broker/signon/error_message.h"

#include "ui_error_message.h"

namespace zepa::broker {

TfrmErrMsg::TfrmErrMsg(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TfrmErrMsg>()) {
  ui_->setupUi(this);
  ui_->mmoErrorMessage->setPlainText(text);
  connect(ui_->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmErrMsg::~TfrmErrMsg() = default;

}  // namespace zepa::broker
