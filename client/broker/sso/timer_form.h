// "Timer Form": counts the seconds while a proxy is asked, and closes when the answer came, at
// the time limit, or on Cancel.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace zepa::broker::sso {

class TfrmTimer : public QDialog {
  Q_OBJECT
 public:
  TfrmTimer(const QString& proxyServer, int limitMs, QWidget* parent = nullptr);

  // The asking ended: the window closes.
  void asked() { accept(); }

 private:
  QLabel* lblServer;
  QLabel* lblSecondsValue;
  QPushButton* Button1;
  QTimer* Timer1;  // the time limit
  QTimer* Timer2;  // the seconds shown
  int seconds_ = 0;
};

}  // namespace zepa::broker::sso
