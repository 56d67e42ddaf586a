// The main window's team setup command: the memory check, the team picker, then the team window
// for the picked team or a new one.
#pragma once

class QString;

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmTeamProfile;

// Raises EInsufficientMemory when memory is short; nothing happens when no team is picked.
// Returns the window it opened, or nullptr.
TfrmTeamProfile* OpenTeamSetup(mainwin::TfrmMain& main);
// The team window on the team ("+1" for a new one), the "&Setup" command disabled while it is
// open.
TfrmTeamProfile* ShowTeamWindow(mainwin::TfrmMain& main, const QString& teamIEN);

// Makes the main window's "&Setup" command and its tool button open the team window.
void InstallTeamSetup(mainwin::TfrmMain& main);

}  // namespace zepa::setup
