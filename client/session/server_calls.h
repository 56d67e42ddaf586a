// The application's own server routines that need no window: one routine per procedure, each
// making exactly one call through the broker it is given and returning a simple value. They let
// whatever the call raises reach the caller. Dates are internal dates; IENs are decimal texts.
// The routines that warn in a box on failure are in client/mainwin/helpers/server_helpers.h.
#pragma once

#include <QString>
#include <QStringList>

class TRPCBroker;

namespace zepa::session {

// The building blocks of these routines and of those that warn.
// Runs the procedure with the parameters already built and returns the broker's result lines.
const QStringList& RunProcedure(TRPCBroker& broker, const char* procedure);
// Line 0 of a result; empty when there is none.
QString Line0(const QStringList& lines);
// The text as an integer; raises EConvertError when it is not one.
int IntegerOf(const QString& text);
// True for the answer "1".
bool IsOne(const QString& line);

// "SC STAFF LOOKUP": on a "[Data]" answer `list` becomes the lines after it; on any other
// answer (the server's "[Errors]") `list` is left as it was. "USRCLASS", "VALUE" and "SCREEN"
// travel only when not empty.
void StaffLookup(TRPCBroker& broker, const QString& userClassCheck, const QString& userClass,
                 const QString& value, const QString& screen, const QString& primaryCare,
                 QStringList& list);
// "SC USER CLASS STATUS": line 0 of the answer.
QString UserClassStatus(TRPCBroker& broker, const QString& value);
// "SC KEY CHECK": true when the signed-on user holds the key.
bool HasSecurityKey(TRPCBroker& broker, const QString& keyName);

// The list routines: `list` becomes every line of the answer.
// "SCMC POSITION ASSIGN LIST"; the dates travel only when not empty.
void PositionAssignmentList(TRPCBroker& broker, const QString& teamAssignment,
                            const QString& patient, const QString& begin, const QString& end,
                            QStringList& list);
// "SC PATIENT LOOKUP".
void PatientLookup(TRPCBroker& broker, const QString& value, QStringList& list);
// "SC ACTIVE POSITION ASSIGNMENTS".
void ActivePositionAssignments(TRPCBroker& broker, const QString& team, const QString& patient,
                               const QString& begin, const QString& end, QStringList& list);
// "SC TEAM LIST".
void PatientTeamList(TRPCBroker& broker, const QString& patient, const QString& begin,
                     const QString& end, const QString& purpose, QStringList& list);

// The patient-record checks: when the answer's line 0 says so, they return true and append
// every line of the answer to `list`.
// "DG CHK BS5 XREF Y/N": line 0 "1".
bool CheckBS5Xref(TRPCBroker& broker, const QString& patient, QStringList& list);
// "DG CHK PAT/DIV MEANS TEST": line 0 "1"; an answer without lines counts as false.
bool CheckPatDivMeansTest(TRPCBroker& broker, const QString& patient, QStringList& list);
// "DG SENSITIVE RECORD ACCESS": line 0 a number above 0; raises EConvertError when line 0 is
// not a number.
bool SensitiveRecordAccess(TRPCBroker& broker, const QString& patient, QStringList& list);
// "DG SENSITIVE RECORD BULLETIN".
void SensitiveRecordBulletin(TRPCBroker& broker, const QString& patient);

}  // namespace zepa::session
