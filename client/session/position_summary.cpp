/*
 * Reads one position record from the server and leaves the outcome in the global TeamPosition,
 * which is reset at the start of a read. The constructor sets up the getter once with its file,
 * fields and flags, so a read only has to supply the entry number.
 */
#include "client/session/position_summary.h"

#include "client/broker/broker_error.h"
#include "client/datadict/gets.h"
#include "client/session/list_calls.h"
#include "common/dd_numbers.h"

namespace zepa::session {

TTeamPosition TeamPosition;
TdmcPosition* dmcPosition = nullptr;

namespace {

namespace position = dd_numbers::team_position;

constexpr int kErrorLength = 200;

}  // namespace

TdmcPosition::TdmcPosition(TRPCBroker& broker, QObject* parent) : QObject(parent) {
  FMGetsTeamPosition = new TFMGets(this);
  FMGetsTeamPosition->setObjectName(QStringLiteral("FMGetsTeamPosition"));
  FMGetsTeamPosition->setRPCBroker(&broker);
  FMGetsTeamPosition->FileNumber = position::kFile;
  FMGetsTeamPosition->FieldNumbers = {position::kPosition, position::kCurrentNumberOfPatients,
                                      position::kUserClass};
  // Both forms are requested because the name and count are taken as external values and the user
  // class as internal.
  FMGetsTeamPosition->GetsFlags = gfExternal | gfInternal;
  dmcPosition = this;
}

TdmcPosition::~TdmcPosition() {
  // Only the module the pointer names clears it, so destroying an older instance leaves a newer
  // one in place.
  if (dmcPosition == this) dmcPosition = nullptr;
}

void TdmcPosition::ReadPositionSummary(const QString& positionIEN) {
  TeamPosition = {};
  TeamPosition.ErrorText = QStringLiteral("<none>");
  try {
    FMGetsTeamPosition->SetIENS(positionIEN);
    FMGetsTeamPosition->GetData();
  } catch (const EBrokerError& e) {
    TeamPosition.ErrorText = e.Message().left(kErrorLength);
    TeamPosition.ErrorCode = e.ErrorCode();
    return;
  }
  const TFMFieldObj* count = FMGetsTeamPosition->FieldObj(position::kCurrentNumberOfPatients);
  const QString actual = count ? count->ExternalValue : QString();
  // An empty count becomes 0 here because ToInteger would raise on it.
  TeamPosition.ActualCount = actual.isEmpty() ? 0 : ToInteger(actual);
  const TFMFieldObj* name = FMGetsTeamPosition->FieldObj(position::kPosition);
  TeamPosition.Name = name ? name->ExternalValue : QString();
  const TFMFieldObj* userClass = FMGetsTeamPosition->FieldObj(position::kUserClass);
  TeamPosition.UserClass = userClass ? userClass->InternalValue : QString();
}

}  // namespace zepa::session
