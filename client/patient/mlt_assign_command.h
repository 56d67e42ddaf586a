// The main window's "&Multiple Assignments" commands: "Team Assignment" and "Position
// Assignment" pick the target with the main window's pickers, ask the closed-team question and
// open the multiple assignment window on it.
#pragma once

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

class TfrmMltAssign;

// The window while it stays open; nullptr when nothing was picked, the closed team was not to
// be assigned to, or the window closed itself.
TfrmMltAssign* OpenMultipleAssignment(mainwin::TfrmMain& main, bool positionMode);

// Makes the main window's two items open the window.
void InstallMultipleAssignment(mainwin::TfrmMain& main);

}  // namespace zepa::patient
