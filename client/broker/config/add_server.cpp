#include "client/broker/config/add_server.h"

#include <QIntValidator>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "client/ui/fixed_frame.h"
#include "ui_add_server.h"

namespace zepa::broker {

TfrmAddServer::TfrmAddServer(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmAddServer>()) {
  ui_->setupUi(this);
  ui::FixedFrame(*this);
  // Host names and dotted addresses only: the entry becomes a settings name, where "," parts the
  // port and path characters would change which setting is written.
  ui_->edtAddress->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[A-Za-z0-9._-]+")), ui_->edtAddress));
  ui_->edtPortNumber->setValidator(new QIntValidator(1, 65535, ui_->edtPortNumber));
  connect(ui_->edtAddress, &QLineEdit::textChanged, this, &TfrmAddServer::updateOk);
  connect(ui_->edtPortNumber, &QLineEdit::textChanged, this, &TfrmAddServer::updateOk);
  connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  updateOk();
}

TfrmAddServer::~TfrmAddServer() = default;

QString TfrmAddServer::entry() const {
  return ui_->edtAddress->text() + QLatin1Char(',') + ui_->edtPortNumber->text();
}

void TfrmAddServer::updateOk() {
  ui_->buttonBox->button(QDialogButtonBox::Ok)
      ->setEnabled(ui_->edtAddress->hasAcceptableInput() &&
                   ui_->edtPortNumber->hasAcceptableInput());
}

}  // namespace zepa::broker
