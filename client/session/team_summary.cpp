/*
 * Reads one team's figures through a single gets component and leaves them in the shared
 * TeamSummary. ReadTeamSummary resets that record, makes the call, then either stores the broker
 * error and stops or converts the fetched fields. Each read overwrites the result of the one
 * before.
 */
#include "client/session/team_summary.h"

#include "client/broker/broker_error.h"
#include "client/datadict/gets.h"
#include "client/session/list_calls.h"
#include "common/dd_numbers.h"

namespace zepa::session {

TTeamSummary TeamSummary;
TdmcTeam* dmcTeam = nullptr;

namespace {

namespace team = dd_numbers::team;

constexpr int kErrorLength = 200;

// A missing field or an empty internal value counts as 0.
int WholeNumber(const TFMFieldObj* field) {
  const QString text = field ? field->InternalValue : QString();
  return text.isEmpty() ? 0 : ToInteger(text);
}

bool Yes(const TFMFieldObj* field) {
  return field && field->ExternalValue == QLatin1String("YES");
}

}  // namespace

TdmcTeam::TdmcTeam(TRPCBroker& broker, QObject* parent) : QObject(parent) {
  FMGetsTeam = new TFMGets(this);
  FMGetsTeam->setObjectName(QStringLiteral("FMGetsTeam"));
  FMGetsTeam->setRPCBroker(&broker);
  FMGetsTeam->FileNumber = team::kFile;
  FMGetsTeam->FieldNumbers = {team::kName, team::kMaxNumberOfPatients,
                              team::kClosedToFurtherAssignment, team::kActualNumberOfPatients,
                              team::kPrimaryCareTeam};
  // Counts are taken from internal values, the name and the YES marks from external ones, so both
  // forms are requested.
  FMGetsTeam->GetsFlags = gfExternal | gfInternal;
  dmcTeam = this;
}

TdmcTeam::~TdmcTeam() {
  // Only the instance still registered clears the pointer, so destroying an older one leaves a
  // newer one reachable.
  if (dmcTeam == this) dmcTeam = nullptr;
}

void TdmcTeam::ReadTeamSummary(const QString& teamIEN) {
  // Reset first, so a failed read leaves zero counts and not the previous team's.
  TeamSummary = {};
  TeamSummary.ErrorText = QStringLiteral("<none>");
  try {
    FMGetsTeam->SetIENS(teamIEN);
    FMGetsTeam->GetData();
  } catch (const EBrokerError& e) {
    TeamSummary.ErrorText = e.Message().left(kErrorLength);
    TeamSummary.ErrorCode = e.ErrorCode();
    return;
  }
  TeamSummary.Actual = WholeNumber(FMGetsTeam->FieldObj(team::kActualNumberOfPatients));
  TeamSummary.Allowed = WholeNumber(FMGetsTeam->FieldObj(team::kMaxNumberOfPatients));
  TeamSummary.PrimaryCare = Yes(FMGetsTeam->FieldObj(team::kPrimaryCareTeam));
  TeamSummary.Closed = Yes(FMGetsTeam->FieldObj(team::kClosedToFurtherAssignment));
  const TFMFieldObj* name = FMGetsTeam->FieldObj(team::kName);
  TeamSummary.Name = name ? name->ExternalValue.left(30) : QString();
}

}  // namespace zepa::session
