/*
 * Shows a running count of seconds beside a Cancel button while the caller waits in the dialog's
 * event loop. Two timers drive it: one ends the wait, the other updates the label. The window
 * knows nothing of the answer itself; its owner connects a signal to asked and fetches the answer
 * after the dialog closes.
 */
#include "client/broker/sso/timer_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "client/ui/fixed_frame.h"

namespace zepa::broker::sso {

// The child widgets and timers have this dialog as parent, which deletes them with it.
TfrmTimer::TfrmTimer(const QString& proxyServer, int limitMs, QWidget* parent)
    : QDialog(parent),
      lblServer(new QLabel(QStringLiteral("AP Server ") + proxyServer, this)),
      lblSecondsValue(new QLabel(QStringLiteral("0"), this)),
      Button1(new QPushButton(QStringLiteral("Cancel"), this)),
      Timer1(new QTimer(this)),
      Timer2(new QTimer(this)) {
  setObjectName(QStringLiteral("TfrmTimer"));
  setWindowTitle(QStringLiteral("Timer Form"));
  lblServer->setObjectName(QStringLiteral("lblServer"));
  lblSecondsValue->setObjectName(QStringLiteral("lblSecondsValue"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer2->setObjectName(QStringLiteral("Timer2"));

  auto* heading = new QLabel(QStringLiteral("Attempting Connection with ESSO"), this);
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.3);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);
  lblServer->setAlignment(Qt::AlignCenter);
  auto* secondsCaption = new QLabel(QStringLiteral("Seconds:"), this);
  auto* seconds = new QHBoxLayout;
  seconds->addStretch();
  seconds->addWidget(secondsCaption);
  seconds->addWidget(lblSecondsValue);
  seconds->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(lblServer);
  layout->addLayout(seconds);
  layout->addLayout(buttons);
  ui::FixedFrame(*this);

  // Fires once, since the dialog is closed by then.
  Timer1->setSingleShot(true);
  Timer1->setInterval(limitMs);
  Timer2->setInterval(1000);
  // The time limit and the Cancel button end the same way, so the result does not tell them apart.
  connect(Timer1, &QTimer::timeout, this, &QDialog::reject);
  connect(Timer2, &QTimer::timeout, this,
          [this] { lblSecondsValue->setText(QString::number(++seconds_)); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
  // The limit counts from construction, not from when the window appears, so the dialog should be
  // run straight away.
  Timer1->start();
  Timer2->start();
}

}  // namespace zepa::broker::sso
