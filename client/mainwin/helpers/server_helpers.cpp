/*
 * Wraps single server procedures as plain functions: each loads its parameters into the broker,
 * runs the procedure and turns the reply into a flag, a number or a text. The calls run inside
 * WarnOnFailure, so an exception ends in a warning box and the function's failure value, and does
 * not reach the caller. The five history functions share HistoryCheck and differ in procedure,
 * fields and the piece that holds the reason. Parameters live in the broker between the
 * statements, so they must be loaded before the procedure is run.
 */
#include "client/mainwin/helpers/server_helpers.h"

#include <initializer_list>
#include <utility>

#include "client/broker/broker.h"
#include "client/datadict/iens.h"
#include "client/mainwin/helpers/call_warning.h"
#include "client/session/sc_params.h"
#include "client/session/server_calls.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

using datadict::Piece;
using session::IntegerOf;
using session::IsOne;
using session::Line0;
using session::RunProcedure;
using session::ScList;
using session::SetLiteral;
using Fields = std::initializer_list<std::pair<const char*, QString>>;

// A status-history check: the list of fields, "1" in piece 1 for yes, the server's reason in
// `reasonPiece`.
bool HistoryCheck(TRPCBroker& broker, const char* procedure, Fields fields, int reasonPiece,
                  QString& message) {
  // Cleared first, so that a call that raises does not leave an old reason behind. A false result
  // can therefore mean a refusal or a failed call.
  message.clear();
  return WarnOnFailure(false, [&] {
    broker.setClearParameters(true);
    ScList list(broker);
    // The lambda runs before HistoryCheck returns, while the caller's braced list still exists; it
    // must not be kept for later, since an initializer_list does not own its elements.
    for (const auto& [name, value] : fields) list.Set(QString::fromLatin1(name), value);
    const QString line = Line0(RunProcedure(broker, procedure));
    // Filled from the reply for yes as well as for no, so callers have to go by the return value
    // and not by whether the message is empty.
    message = Piece(line, reasonPiece);
    return Piece(line, 1) == QLatin1String("1");
  });
}

}  // namespace

void ShowUnderConstruction() {
  ui::MessageDlg(ui::MsgKind::Information,
                 QStringLiteral("This functionality is under construction!"), ui::Button::Ok);
}

int GlobalNodeCount(TRPCBroker& broker, const QString& root, const QString& xref,
                    const QString& value) {
  return WarnOnFailure(-1, [&] {
    ScList(broker).Set("ROOT", root).Set("XREF", xref).Set("VALUE", value);
    const QString line = Line0(RunProcedure(broker, "SC GLOBAL NODE COUNT"));
    // An empty reply gives -1 like an exception does, which keeps 0 for a real count of nothing.
    return line.isEmpty() ? -1 : IntegerOf(line);
  });
}

// A refusal by the server returns false silently; an exception returns false after the warning.
bool DeleteEntry(TRPCBroker& broker, const QString& root, const QString& ien) {
  return WarnOnFailure(false, [&] {
    ScList(broker).Set("ROOT", root).Set("IEN", ien);
    return IsOne(Line0(RunProcedure(broker, "SC DELETE ENTRY")));
  });
}

// An empty result can mean an empty node or a failed call; only the warning box tells them apart.
QString GlobalNode(TRPCBroker& broker, const QString& globalReference) {
  return WarnOnFailure(QString(), [&] {
    SetLiteral(broker, globalReference);
    return Line0(RunProcedure(broker, "SC GLOBAL NODE"));
  });
}

// `holder` may be null. Otherwise it is cleared first and filled only on a refusal, from piece 2
// of the answer, so after a success or an exception it is empty.
bool LockNode(TRPCBroker& broker, const QString& node, const QString& mode, const QString& timeout,
              QString* holder) {
  if (holder) holder->clear();
  return WarnOnFailure(false, [&] {
    ScList(broker).Set("NODE", node).Set("LOCKMODE", mode).Set("TIMEOUT", timeout);
    broker.setRemoteProcedure(QStringLiteral("SC LOCK/UNLOCK NODE"));
    const QString answer = broker.CallToString();
    if (IsOne(answer)) return true;
    if (holder) *holder = Piece(answer, 2);
    return false;
  });
}

QString MeansTestStatus(TRPCBroker& broker, const QString& value) {
  // Serves both as the failure value and as the replacement for a bare "0" reply, so the caller
  // gets the same text in either case.
  const QString noData = QStringLiteral("0^No Data Found");
  return WarnOnFailure(noData, [&] {
    broker.setClearParameters(true);
    SetLiteral(broker, value);
    const QString line = Line0(RunProcedure(broker, "SC MEAN TEST"));
    return line == QLatin1String("0") ? noData : line;
  });
}

QString PositionStaffMember(TRPCBroker& broker, const QString& position, const QString& begin,
                            const QString& end) {
  return WarnOnFailure(QString(), [&] {
    ScList(broker).Set("IEN", position).SetNonEmpty("BEGIN", begin).SetNonEmpty("END", end);
    const QString line = Line0(RunProcedure(broker, "SC PRTP"));
    // A bare "0" becomes a "-1^" text, while an exception yields an empty string, so here the
    // caller can tell no staff member from a failed call.
    return line == QLatin1String("0") ? QStringLiteral("-1^No Current Staff Member") : line;
  });
}

// The reason is read from piece 2 of the reply, as in NewHistoryOK and HistoryStatusOK.
bool ChangeHistoryOK(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& historyIen, const QString& date, QString& message) {
  return HistoryCheck(broker, "SC CHANGE HISTORY OK",
                      {{"FILE", file}, {"IEN", ien}, {"HIEN", historyIen}, {"DATE", date}}, 2,
                      message);
}

bool NewHistoryOK(TRPCBroker& broker, const QString& file, const QString& ien, const QString& date,
                  QString& message) {
  return HistoryCheck(broker, "SC NEW HISTORY OK", {{"FILE", file}, {"IEN", ien}, {"DATE", date}},
                      2, message);
}

// This procedure and the one for inactivation return the reason in piece 3, not 2; mixing them up
// would show the wrong text without any error.
bool DeleteHistory(TRPCBroker& broker, const QString& file, const QString& ien,
                   const QString& historyIen, QString& message) {
  return HistoryCheck(broker, "SC DELETE HISTORY",
                      {{"FILE", file}, {"IEN", ien}, {"HIEN", historyIen}}, 3, message);
}

bool InactivateEntry(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& date, QString& message) {
  return HistoryCheck(broker, "SC INACTIVATE ENTRY", {{"FILE", file}, {"IEN", ien}, {"DATE", date}},
                      3, message);
}

// The status is sent along as given; nothing here checks its value or the date before the call.
bool HistoryStatusOK(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& status, const QString& date, QString& message) {
  return HistoryCheck(broker, "SC HISTORY STATUS OK",
                      {{"FILE", file}, {"IEN", ien}, {"STATUS", status}, {"DATE", date}}, 2,
                      message);
}

}  // namespace zepa::mainwin
