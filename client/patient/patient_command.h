// The main window's "&Patient Assignment" command: the memory check, then the patient
// assignment overview, which asks for the patient at once.
#pragma once

#include <QString>

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

class TPatientAsgn;

// Raises EInsufficientMemory when memory is short. Returns the window while it stays open (it
// closes itself when no patient is picked), or nullptr.
TPatientAsgn* OpenPatientAssignment(mainwin::TfrmMain& main);
// The same for a patient already chosen, after the lookup's record checks: the open overview
// is given that patient (unless its editor is open: then nullptr, having said so), else a new
// one opens on the patient. Nullptr when the checks stop the record.
TPatientAsgn* OpenPatientAssignmentFor(mainwin::TfrmMain& main, const QString& dfn,
                                       const QString& name);

// Makes "&Patient Assignment" and "Assign Patients" open the overview, and the main window's
// refresh of the patient's teams reach the open one.
void InstallPatientAssignment(mainwin::TfrmMain& main);

}  // namespace zepa::patient
