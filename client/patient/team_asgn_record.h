// What the patient assignment overview hands the assignment editor, and the display line of one
// team assignment of the patient.
#pragma once

#include <QPointer>
#include <QString>

namespace zepa::patient {

class TPatientAsgn;

struct TTeamAsgnRecord {
  QString TeamName;       // at most 30 characters
  QString PatientIEN;     // at most 15
  QString PatientName;    // at most 30
  QString TeamIEN;        // at most 15
  QString DateAssigned;   // internal date, at most 25; empty for a new assignment
  QString TeamAssignIEN;  // at most 25; empty for a new assignment
  QPointer<TPatientAsgn> Owner;
  int Existing = 0;     // 0 new, 1 opened on an existing assignment, 2 filed by the editor
  int PrimaryCare = 0;  // 1 for a primary-care assignment
};

// One team assignment as the overview shows it, and the team it makes the patient's current
// primary-care team ("0" when it makes none).
struct TrcdTeam {
  QString PrimaryCareTeam;
  QString Line;
};

// Formats one "SC TEAM LIST" line: the team name padded to 26, "*" or "-" for primary care, the
// dates as mm/dd/yyyy, an empty piece, the team, "1" when discharged (a discharge date on or
// before `today`, an internal date) and the team assignment. Tab-separated.
TrcdTeam FormatTeamLine(const QString& resultLine, int today);

// Whether a display line of the overview is a discharged assignment.
bool IsDischargedLine(const QString& displayLine);

}  // namespace zepa::patient
