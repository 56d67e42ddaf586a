#include "client/session/server_calls.h"

#include "client/broker/broker.h"
#include "client/session/convert_error.h"
#include "client/session/sc_params.h"

namespace zepa::session {
namespace {

// A patient-record check: true when `says` accepts line 0, and then every line is appended.
template <class Says>
bool PatientCheck(TRPCBroker& broker, const char* procedure, const QString& patient,
                  QStringList& list, Says says) {
  SetLiteral(broker, patient);
  const QStringList& lines = RunProcedure(broker, procedure);
  if (!says(Line0(lines))) return false;
  list += lines;
  return true;
}

}  // namespace

const QStringList& RunProcedure(TRPCBroker& broker, const char* procedure) {
  broker.setRemoteProcedure(QString::fromLatin1(procedure));
  broker.Call();
  // The lines are not copied here; a caller that needs them beyond the next call on this broker
  // must copy them.
  return broker.Results();
}

QString Line0(const QStringList& lines) {
  return lines.value(0);
}

int IntegerOf(const QString& text) {
  bool ok = false;
  int n = text.toInt(&ok);
  if (!ok) throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
  return n;
}

bool IsOne(const QString& line) {
  // The comparison is exact, so "1^text" or " 1" counts as false.
  return line == QLatin1String("1");
}

void StaffLookup(TRPCBroker& broker, const QString& userClassCheck, const QString& userClass,
                 const QString& value, const QString& screen, const QString& primaryCare,
                 QStringList& list) {
  // The temporary ScList ends with this statement; what it set stays in the broker's parameter 0
  // for the call below.
  ScList(broker)
      .Set("USRCOK", userClassCheck)
      .SetNonEmpty("USRCLASS", userClass)
      .SetNonEmpty("VALUE", value)
      .SetNonEmpty("SCREEN", screen)
      .Set("PC", primaryCare);
  const QStringList& lines = RunProcedure(broker, "SC STAFF LOOKUP");
  // mid(1) drops the marker line, so an answer of "[Data]" alone leaves the list empty.
  if (Line0(lines) == QLatin1String("[Data]")) list = lines.mid(1);
}

QString UserClassStatus(TRPCBroker& broker, const QString& value) {
  SetLiteral(broker, value);
  return Line0(RunProcedure(broker, "SC USER CLASS STATUS"));
}

bool HasSecurityKey(TRPCBroker& broker, const QString& keyName) {
  SetLiteral(broker, keyName);
  return IsOne(Line0(RunProcedure(broker, "SC KEY CHECK")));
}

void PositionAssignmentList(TRPCBroker& broker, const QString& teamAssignment,
                            const QString& patient, const QString& begin, const QString& end,
                            QStringList& list) {
  // The patient and the team assignment are sent even when empty, unlike the two dates.
  ScList(broker)
      .Set("DFN", patient)
      .SetNonEmpty("BEGIN", begin)
      .SetNonEmpty("END", end)
      .Set("TEAMASSIGN", teamAssignment);
  list = RunProcedure(broker, "SCMC POSITION ASSIGN LIST");
}

void PatientLookup(TRPCBroker& broker, const QString& value, QStringList& list) {
  ScList(broker).Set("VALUE", value);
  list = RunProcedure(broker, "SC PATIENT LOOKUP");
}

void ActivePositionAssignments(TRPCBroker& broker, const QString& team, const QString& patient,
                               const QString& begin, const QString& end, QStringList& list) {
  // Here the dates are sent even when empty, unlike in PositionAssignmentList.
  ScList(broker).Set("DFN", patient).Set("BEGIN", begin).Set("END", end).Set("TEAM", team);
  list = RunProcedure(broker, "SC ACTIVE POSITION ASSIGNMENTS");
}

void PatientTeamList(TRPCBroker& broker, const QString& patient, const QString& begin,
                     const QString& end, const QString& purpose, QStringList& list) {
  ScList(broker).Set("DFN", patient).Set("BEGIN", begin).Set("END", end).Set("PURP", purpose);
  list = RunProcedure(broker, "SC TEAM LIST");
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
  RunProcedure(broker, "DG SENSITIVE RECORD BULLETIN");
}

}  // namespace zepa::session
