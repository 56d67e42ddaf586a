// The commands that open the position window and the main window's staff window: from the main
// window (team picker, then the window for the picked team), from the team window (its team),
// and "&Assign Staff" (team picker, position picker, then the staff window).
#pragma once

#include <functional>

class QWidget;

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmAssigned;
struct TProfile;

// The main window's position setup command. Raises EInsufficientMemory when memory is short;
// nothing happens when no team is picked. Returns the window it opened, or nullptr.
TfrmAssigned* OpenPositionSetup(mainwin::TfrmMain& main);
// The team window's Positions button: the window for the profile's team, the caller disabled
// while it is open. `whenClosed` runs in the caller when the window closes.
TfrmAssigned* OpenPositionsOfTeam(mainwin::TfrmMain& main, const TProfile& teamProfile,
                                  const std::function<void()>& whenClosed = {});
// Closes the position window `caller` opened (it asks about its own changes first); false when
// it stays open.
bool ClosePositionsOf(mainwin::TfrmMain& main, const QWidget& caller);
// The main window's "&Assign Staff": false when nothing was opened.
bool OpenAssignStaff(mainwin::TfrmMain& main);

// Makes the main window's position setup and Assign Staff commands open these windows.
void InstallPositionSetup(mainwin::TfrmMain& main);

}  // namespace zepa::setup
