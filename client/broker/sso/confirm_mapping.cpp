/*
 * Builds a small question window in code: the account in large type, two explanatory texts, and
 * the YES and NO buttons. The constructor does all the work and stores nothing; the choice comes
 * back only as the dialog's result, accepted for YES and rejected for NO, and the caller acts on
 * it.
 */
#include "client/broker/sso/confirm_mapping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/fixed_frame.h"

namespace zepa::broker::sso {

TfrmConfirmMapping::TfrmConfirmMapping(const QString& account, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmConfirmMapping"));
  setWindowTitle(QStringLiteral("Confirm Mapping"));
  auto* lblNTName = new QLabel(account, this);
  lblNTName->setObjectName(QStringLiteral("lblNTName"));
  // The account is text received from a proxy, so it is shown literally; left to itself a QLabel
  // would render anything that looks like HTML.
  lblNTName->setTextFormat(Qt::PlainText);
  lblNTName->setAlignment(Qt::AlignCenter);
  QFont large = lblNTName->font();
  large.setBold(true);
  large.setPointSizeF(large.pointSizeF() * 1.6);
  lblNTName->setFont(large);
  auto* text = new QLabel(
      QStringLiteral("No Enterprise Single Sign On (ESSO) mapping exists for this NT account.  "
                     "Will create one when you log in."),
      this);
  text->setWordWrap(true);
  text->setMinimumWidth(360);
  // The account above, in plain words: the workstation's sign-in, not the server's codes.
  auto* plain = new QLabel(QStringLiteral("The account shown is the one you signed in to this "
                                          "workstation with."),
                           this);
  plain->setObjectName(QStringLiteral("lblAccountNote"));
  plain->setWordWrap(true);
  auto* btnYES = new QPushButton(QStringLiteral("&YES"), this);
  btnYES->setObjectName(QStringLiteral("btnYES"));
  auto* btnNO = new QPushButton(QStringLiteral("&NO"), this);
  btnNO->setObjectName(QStringLiteral("btnNO"));
  // Enter pressed as the window opens declines, so agreeing takes a deliberate step; Escape and
  // the close box end in reject too.
  btnNO->setDefault(true);
  connect(btnYES, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNO, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnYES);
  buttons->addWidget(btnNO);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblNTName);
  layout->addWidget(text);
  layout->addWidget(plain);
  layout->addLayout(buttons);
  ui::FixedFrame(*this);
  // With the focus here as well, the space bar also presses NO at first.
  btnNO->setFocus();
}

}  // namespace zepa::broker::sso
