#include "client/setup/team_summary.h"

#include "client/broker/broker_error.h"
#include "client/datadict/gets.h"
#include "client/session/list_calls.h"

namespace zepa::setup {

TTeamSummary TeamSummary;
TdmcTeam* dmcTeam = nullptr;

namespace {

constexpr int kErrorLength = 200;

// A missing or empty field counts as 0, so ToInteger never gets an empty text.
int WholeNumber(const TFMFieldObj* field) {
  const QString text = field ? field->InternalValue : QString();
  return text.isEmpty() ? 0 : core::ToInteger(text);
}

bool Yes(const TFMFieldObj* field) {
  return field && field->ExternalValue == QLatin1String("YES");
}

}  // namespace

TdmcTeam::TdmcTeam(TRPCBroker& broker, QObject* parent) : QObject(parent) {
  FMGetsTeam = new TFMGets(this);
  FMGetsTeam->setObjectName(QStringLiteral("FMGetsTeam"));
  FMGetsTeam->setRPCBroker(&broker);
  FMGetsTeam->FileNumber = QStringLiteral("404.51");
  FMGetsTeam->FieldNumbers = {QStringLiteral(".01"), QStringLiteral(".08"), QStringLiteral(".1"),
                              QStringLiteral("201"), QStringLiteral(".05")};
  FMGetsTeam->GetsFlags = gfExternal | gfInternal;
  dmcTeam = this;
}

TdmcTeam::~TdmcTeam() {
  // Clears the pointer only if it is still this object's, so a newer instance stays reachable.
  if (dmcTeam == this) dmcTeam = nullptr;
}

void TdmcTeam::ReadTeamSummary(const QString& teamIEN) {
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
  TeamSummary.Actual = WholeNumber(FMGetsTeam->FieldObj(QStringLiteral("201")));
  TeamSummary.Allowed = WholeNumber(FMGetsTeam->FieldObj(QStringLiteral(".08")));
  TeamSummary.PrimaryCare = Yes(FMGetsTeam->FieldObj(QStringLiteral(".05")));
  TeamSummary.Closed = Yes(FMGetsTeam->FieldObj(QStringLiteral(".1")));
  const TFMFieldObj* name = FMGetsTeam->FieldObj(QStringLiteral(".01"));
  TeamSummary.Name = name ? name->ExternalValue.left(30) : QString();
}

}  // namespace zepa::setup
