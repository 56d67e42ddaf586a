// The main window's "Team Reassignment" and "Position Reassignment" commands: the multiple
// reassignment window in team or position mode, at the top left of the main window.
#pragma once

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

class TfrmMTReAsgn;

// Opens and starts the window; it stays open until the user closes it. While one is open, that
// one is brought to the front instead.
TfrmMTReAsgn* OpenMultipleReassignment(mainwin::TfrmMain& main, bool positionMode);

// Makes the two commands open the window.
void InstallMultipleReassignment(mainwin::TfrmMain& main);

}  // namespace zepa::patient
