// A shell for window tests: the fixture's broker, and every status text and overview refresh
// recorded. Installed while it lives.
#pragma once

#include <QString>
#include <QStringList>

#include "client/session/shell.h"

namespace zepa::test {

class RecordingShell : public session::Shell {
 public:
  explicit RecordingShell(TRPCBroker& broker);
  ~RecordingShell() override;
  RecordingShell(const RecordingShell&) = delete;
  RecordingShell& operator=(const RecordingShell&) = delete;

  TRPCBroker& Broker() override { return broker_; }
  void StatusMessage(const QString& text, bool beep) override;
  void StatusMemoMessage(int index, bool beep, bool highlight) override;
  void RefreshPatientTeams() override { ++refreshes; }

  // "text" or "text (beep)", in order.
  QStringList statusMessages;
  // "index", with " (beep)" and " (highlight)" when set.
  QStringList memoMessages;
  int refreshes = 0;

 private:
  TRPCBroker& broker_;
  session::Shell* previous_;
};

}  // namespace zepa::test
