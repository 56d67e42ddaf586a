#include "client/mainwin/helpers/server_helpers.h"

#include <initializer_list>
#include <utility>

#include "client/broker/broker.h"
#include "client/datadict/iens.h"
#include "client/mainwin/helpers/call_warning.h"
#include "client/session/convert_error.h"
#include "client/session/sc_params.h"
#include "client/ui/dialogs.h"

namespace zepa::core {
namespace {

using datadict::Piece;
using Fields = std::initializer_list<std::pair<const char*, QString>>;

// Runs the procedure with the parameters already built and returns the broker's result lines.
const QStringList& Run(TRPCBroker& broker, const char* procedure) {
  broker.setRemoteProcedure(QString::fromLatin1(procedure));
  broker.Call();
  return broker.Results();
}

// Line 0 of a result; empty when there is none.
QString Line0(const QStringList& lines) {
  return lines.value(0);
}

int IntegerOf(const QString& text) {
  bool ok = false;
  int n = text.toInt(&ok);
  if (!ok) throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
  return n;
}

// A status-history check: the list of fields, "1" in piece 1 for yes, the server's reason in
// `reasonPiece`.
bool HistoryCheck(TRPCBroker& broker, const char* procedure, Fields fields, int reasonPiece,
                  QString& message) {
  message.clear();
  return WarnOnFailure(false, [&] {
    broker.setClearParameters(true);
    ScList list(broker);
    for (const auto& [name, value] : fields) list.Set(QString::fromLatin1(name), value);
    const QString line = Line0(Run(broker, procedure));
    message = Piece(line, reasonPiece);
    return Piece(line, 1) == QLatin1String("1");
  });
}

// A patient-record check: true when `says` accepts line 0, and then every line is appended.
template <class Says>
bool PatientCheck(TRPCBroker& broker, const char* procedure, const QString& patient,
                  QStringList& list, Says says) {
  SetLiteral(broker, patient);
  const QStringList& lines = Run(broker, procedure);
  if (!says(Line0(lines))) return false;
  list += lines;
  return true;
}

bool IsOne(const QString& line) {
  return line == QLatin1String("1");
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
    const QString line = Line0(Run(broker, "SC GLOBAL NODE COUNT"));
    return line.isEmpty() ? -1 : IntegerOf(line);
  });
}

bool DeleteEntry(TRPCBroker& broker, const QString& root, const QString& ien) {
  return WarnOnFailure(false, [&] {
    ScList(broker).Set("ROOT", root).Set("IEN", ien);
    return IsOne(Line0(Run(broker, "SC DELETE ENTRY")));
  });
}

QString GlobalNode(TRPCBroker& broker, const QString& globalReference) {
  return WarnOnFailure(QString(), [&] {
    SetLiteral(broker, globalReference);
    return Line0(Run(broker, "SC GLOBAL NODE"));
  });
}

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

void StaffLookup(TRPCBroker& broker, const QString& userClassCheck, const QString& userClass,
                 const QString& value, const QString& screen, const QString& primaryCare,
                 QStringList& list) {
  ScList(broker)
      .Set("USRCOK", userClassCheck)
      .SetNonEmpty("USRCLASS", userClass)
      .SetNonEmpty("VALUE", value)
      .SetNonEmpty("SCREEN", screen)
      .Set("PC", primaryCare);
  const QStringList& lines = Run(broker, "SC STAFF LOOKUP");
  if (Line0(lines) == QLatin1String("[Data]")) list = lines.mid(1);
}

QString UserClassStatus(TRPCBroker& broker, const QString& value) {
  SetLiteral(broker, value);
  return Line0(Run(broker, "SC USER CLASS STATUS"));
}

bool HasSecurityKey(TRPCBroker& broker, const QString& keyName) {
  SetLiteral(broker, keyName);
  return IsOne(Line0(Run(broker, "SC KEY CHECK")));
}

void PositionAssignmentList(TRPCBroker& broker, const QString& teamAssignment,
                            const QString& patient, const QString& begin, const QString& end,
                            QStringList& list) {
  ScList(broker)
      .Set("DFN", patient)
      .SetNonEmpty("BEGIN", begin)
      .SetNonEmpty("END", end)
      .Set("TEAMASSIGN", teamAssignment);
  list = Run(broker, "SCMC POSITION ASSIGN LIST");
}

void PatientLookup(TRPCBroker& broker, const QString& value, QStringList& list) {
  ScList(broker).Set("VALUE", value);
  list = Run(broker, "SC PATIENT LOOKUP");
}

void ActivePositionAssignments(TRPCBroker& broker, const QString& team, const QString& patient,
                               const QString& begin, const QString& end, QStringList& list) {
  ScList(broker).Set("DFN", patient).Set("BEGIN", begin).Set("END", end).Set("TEAM", team);
  list = Run(broker, "SC ACTIVE POSITION ASSIGNMENTS");
}

void PatientTeamList(TRPCBroker& broker, const QString& patient, const QString& begin,
                     const QString& end, const QString& purpose, QStringList& list) {
  ScList(broker).Set("DFN", patient).Set("BEGIN", begin).Set("END", end).Set("PURP", purpose);
  list = Run(broker, "SC TEAM LIST");
}

QString MeansTestStatus(TRPCBroker& broker, const QString& value) {
  const QString noData = QStringLiteral("0^No Data Found");
  return WarnOnFailure(noData, [&] {
    broker.setClearParameters(true);
    SetLiteral(broker, value);
    const QString line = Line0(Run(broker, "SC MEAN TEST"));
    return line == QLatin1String("0") ? noData : line;
  });
}

QString PositionStaffMember(TRPCBroker& broker, const QString& position, const QString& begin,
                            const QString& end) {
  return WarnOnFailure(QString(), [&] {
    ScList(broker).Set("IEN", position).SetNonEmpty("BEGIN", begin).SetNonEmpty("END", end);
    const QString line = Line0(Run(broker, "SC PRTP"));
    return line == QLatin1String("0") ? QStringLiteral("-1^No Current Staff Member") : line;
  });
}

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

bool HistoryStatusOK(TRPCBroker& broker, const QString& file, const QString& ien,
                     const QString& status, const QString& date, QString& message) {
  return HistoryCheck(broker, "SC HISTORY STATUS OK",
                      {{"FILE", file}, {"IEN", ien}, {"STATUS", status}, {"DATE", date}}, 2,
                      message);
}

bool CheckBS5Xref(TRPCBroker& broker, const QString& patient, QStringList& list) {
  return PatientCheck(broker, "DG CHK BS5 XREF Y/N", patient, list, IsOne);
}

bool CheckPatDivMeansTest(TRPCBroker& broker, const QString& patient, QStringList& list) {
  return PatientCheck(broker, "DG CHK PAT/DIV MEANS TEST", patient, list, IsOne);
}

bool SensitiveRecordAccess(TRPCBroker& broker, const QString& patient, QStringList& list) {
  return PatientCheck(broker, "DG SENSITIVE RECORD ACCESS", patient, list,
                      [](const QString& line) { return IntegerOf(line) > 0; });
}

void SensitiveRecordBulletin(TRPCBroker& broker, const QString& patient) {
  SetLiteral(broker, patient);
  Run(broker, "DG SENSITIVE RECORD BULLETIN");
}

}  // namespace zepa::core
