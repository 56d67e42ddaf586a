// The Team menu's "Panel &Capacity...": opens the panel capacity window, or brings the open one
// to the front.
#pragma once

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmPanelCapacity;

TfrmPanelCapacity* OpenPanelCapacity(mainwin::TfrmMain& main);

// Adds "Panel &Capacity..." (PanelCapacity1) to the Team menu before its "Active &Only".
void InstallPanelCapacity(mainwin::TfrmMain& main);

}  // namespace zepa::setup
