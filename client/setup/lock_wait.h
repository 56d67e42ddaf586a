// Locking a setup record with the wait shown: when another session holds the record, the status
// line says the window waits and the cursor is busy until the server answers; a refusal says who
// holds the record when the server tells.
#pragma once

#include <QString>

class TRPCBroker;

namespace zepa::setup {

// Locks `node` ("^SCTM(404.51,1)"), waiting up to `seconds`; `what` names the record in the
// status line ("team", "position"). True when the lock is held. Refused, it shows `refusal`
// (information box, OK), followed on a line of its own by the holder's name when the server
// gives one.
bool LockShowingWait(TRPCBroker& broker, const QString& node, const QString& seconds,
                     const QString& what, const QString& refusal);

}  // namespace zepa::setup
