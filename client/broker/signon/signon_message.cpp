/*
 * Shows the server's lines as HTML with links that open outside the program, and closes on its
 * button. The lines are converted once, in the constructor, so the window needs no broker.
 */
#include "client/broker/signon/signon_message.h"

#include "client/ui/linked_text.h"
#include "ui_signon_message.h"

namespace zepa::broker {

TfrmSignonMsg::TfrmSignonMsg(const QStringList& lines, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TfrmSignonMsg>()) {
  ui_->setupUi(this);
  ui::OpenLinksExternally(*ui_->mmoMsg);
  ui_->mmoMsg->setHtml(ui::LinkedHtml(lines));
  connect(ui_->btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmSignonMsg::~TfrmSignonMsg() = default;

}  // namespace zepa::broker
