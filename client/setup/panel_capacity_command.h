// The Team menu's "Panel &Capacity...": opens the panel capacity window, or brings the open one
// to the front.
#pragma once

namespace zepa::core {
class TfrmMain;
}

namespace zepa::setup {

class TfrmPanelCapacity;

TfrmPanelCapacity* OpenPanelCapacity(core::TfrmMain& main);

// Adds "Panel &Capacity..." (PanelCapacity1) to the Team menu before its "Active &Only".
void InstallPanelCapacity(core::TfrmMain& main);

}  // namespace zepa::setup
