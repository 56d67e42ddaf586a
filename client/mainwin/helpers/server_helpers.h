// The application's own server routines: one routine per procedure, each making exactly one call
// through the broker it is given and returning a simple value.
//
// Routines marked "warns" catch whatever the call raises, show the exception's class name (not
// its message) in a warning box with OK and return the failure value named; the others let the
// exception reach the caller. Dates are internal dates; IENs are decimal texts. The routines that
// need no window are in client/session/server_calls.h, which this header brings along.
#pragma once

#include <QString>
#include <QStringList>

#include "client/session/server_calls.h"

class TRPCBroker;

namespace zepa::mainwin {

// An information box "This functionality is under construction!".
void ShowUnderConstruction();

// "SC GLOBAL NODE COUNT": the number of entries the cross-reference holds for the value; -1 when
// the answer is empty. Warns, -1.
int GlobalNodeCount(TRPCBroker& broker, const QString& root, const QString& xref,
                    const QString& value);
// "SC DELETE ENTRY": true when the entry was deleted. Warns, false.
bool DeleteEntry(TRPCBroker& broker, const QString& root, const QString& ien);
// "SC GLOBAL NODE": the text of the node, e.g. "^SCTM(404.57," + IEN + ",0)". Warns, "".
QString GlobalNode(TRPCBroker& broker, const QString& globalReference);
// "SC LOCK/UNLOCK NODE": mode "1" locks, "0" unlocks; timeout in seconds. True when the server
// answers "1". On any other answer `holder` (when given) gets its second piece: the user the
// server names as holding the node, empty when it names none. Warns, false.
bool LockNode(TRPCBroker& broker, const QString& node, const QString& mode, const QString& timeout,
              QString* holder = nullptr);

// "SC MEAN TEST" for a DFN, or DFN "^" team IEN: line 0, "0^No Data Found" for "0". Warns,
// "0^No Data Found".
QString MeansTestStatus(TRPCBroker& broker, const QString& value);
// "SC PRTP": line 0, "-1^No Current Staff Member" for "0"; the dates travel only when not
// empty. Warns, "".
QString PositionStaffMember(TRPCBroker& broker, const QString& position, const QString& begin,
                            const QString& end);

// The status-history checks: true when the server allows the change; otherwise `message` holds
// the server's reason. All warn, false.
// "SC CHANGE HISTORY OK".
bool ChangeHistoryOK(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& historyIen, const QString& date, QString& message);
// "SC NEW HISTORY OK".
bool NewHistoryOK(TRPCBroker& broker, const QString& file, const QString& ien, const QString& date,
                  QString& message);
// "SC DELETE HISTORY".
bool DeleteHistory(TRPCBroker& broker, const QString& file, const QString& ien,
                   const QString& historyIen, QString& message);
// "SC INACTIVATE ENTRY".
bool InactivateEntry(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& date, QString& message);
// "SC HISTORY STATUS OK"; status in decimal.
bool HistoryStatusOK(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& status, const QString& date, QString& message);

}  // namespace zepa::mainwin
