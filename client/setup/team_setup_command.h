// The main window's team setup command: the memory check, the team picker, then the team window
// for the picked team or a new one.
#pragma once

namespace zepa::core {
class TfrmMain;
}

namespace zepa::setup {

class TfrmTeamProfile;

// Raises EInsufficientMemory when memory is short; nothing happens when no team is picked.
// Returns the window it opened, or nullptr.
TfrmTeamProfile* OpenTeamSetup(core::TfrmMain& main);

// Makes the main window's "&Setup" command and its tool button open the team window.
void InstallTeamSetup(core::TfrmMain& main);

}  // namespace zepa::setup
