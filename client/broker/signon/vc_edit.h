// TVCEdit runs the verify-code change window against a broker and keeps what lives longer than
// one window: the count of mismatched confirmations and the help text read from the server.
#pragma once

#include <QObject>
#include <QString>

#include "client/broker/broker.h"

class QWidget;

namespace zepa::broker {

class TVCEdit : public QObject {
  Q_OBJECT
  Q_PROPERTY(TRPCBroker* RPCBroker READ RPCBroker WRITE setRPCBroker)

 public:
  explicit TVCEdit(TRPCBroker* broker = nullptr, QObject* parent = nullptr);

  TRPCBroker* RPCBroker() const { return broker_; }
  void setRPCBroker(TRPCBroker* broker) { broker_ = broker; }

  // Shows the change window with the current code filled in, above `parent` when given; true
  // when the server accepted a new code. A failed call is raised after the window has closed.
  bool ChangeVCKnowOldVC(const QString& oldCode, QWidget* parent = nullptr);

  int mismatches() const { return mismatches_; }
  void setMismatches(int count) { mismatches_ = count; }
  // "Enter a new verify code and then confirm it.\r\r" + line 0 of "XUS AV HELP", read once.
  QString helpText();

 private:
  TRPCBroker* broker_;
  int mismatches_ = 0;
  QString serverHelp_;
  bool helpRead_ = false;
};

}  // namespace zepa::broker
