// The main window's "&Patient Assignment" command: the memory check, then the patient
// assignment overview, which asks for the patient at once.
#pragma once

namespace zepa::core {
class TfrmMain;
}

namespace zepa::patient {

class TPatientAsgn;

// Raises EInsufficientMemory when memory is short. Returns the window while it stays open (it
// closes itself when no patient is picked), or nullptr.
TPatientAsgn* OpenPatientAssignment(core::TfrmMain& main);

// Makes "&Patient Assignment" and "Assign Patients" open the overview, and the main window's
// refresh of the patient's teams reach the open one.
void InstallPatientAssignment(core::TfrmMain& main);

}  // namespace zepa::patient
