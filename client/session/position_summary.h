// TdmcPosition: the position summary the main window and the multiple (re)assignment windows
// read: the position's name, its current patient count and its user class.
#pragma once

#include <QObject>
#include <QString>

class TFMGets;
class TRPCBroker;

namespace zepa::session {

struct TTeamPosition {
  int ActualCount = 0;
  int ErrorCode = 0;
  QString ErrorText;  // "<none>" unless the read failed; at most 200 characters
  QString Name;
  QString UserClass;  // internal value
};

// What the last ReadPositionSummary found.
extern TTeamPosition TeamPosition;

// The data module is made once, with the application; `dmcPosition` names it while it lives.
class TdmcPosition : public QObject {
  Q_OBJECT
 public:
  explicit TdmcPosition(TRPCBroker& broker, QObject* parent = nullptr);
  ~TdmcPosition() override;

  TFMGets* FMGetsTeamPosition;

  // Fills TeamPosition. A broker error is kept in its error text and code; any other exception
  // passes on.
  void ReadPositionSummary(const QString& positionIEN);
};

extern TdmcPosition* dmcPosition;

}  // namespace zepa::session
