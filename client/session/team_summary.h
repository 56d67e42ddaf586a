// TdmcTeam: the team summary the patient assignment windows read before they assign a patient:
// the team's name, its actual and allowed assignments, and its primary-care and closed marks.
#pragma once

#include <QObject>
#include <QString>

class TFMGets;
class TRPCBroker;

namespace zepa::session {

struct TTeamSummary {
  QString ErrorText;  // "<none>" unless the read failed; at most 200 characters
  int ErrorCode = 0;
  int Actual = 0;
  int Allowed = 0;
  bool PrimaryCare = false;
  bool Closed = false;
  QString Name;  // at most 30 characters
};

// What the last ReadTeamSummary found.
extern TTeamSummary TeamSummary;

// The data module is made once, with the application; `dmcTeam` names it while it lives.
class TdmcTeam : public QObject {
  Q_OBJECT
 public:
  explicit TdmcTeam(TRPCBroker& broker, QObject* parent = nullptr);
  ~TdmcTeam() override;

  TFMGets* FMGetsTeam;

  // Fills TeamSummary for the team. A broker error is kept in the summary's error text and code;
  // any other exception passes on.
  void ReadTeamSummary(const QString& teamIEN);
};

extern TdmcTeam* dmcTeam;

}  // namespace zepa::session
