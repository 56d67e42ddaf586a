// The main window's "Waiting &List..." on the Patient menu, which opens the waiting list.
#pragma once

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::patient {

class TfrmWaitingList;

// The open waiting list brought to the front, or a new one; nullptr when the server keeps no
// waiting list (said to the user). Raises EInsufficientMemory when memory is short.
TfrmWaitingList* OpenWaitingList(mainwin::TfrmMain& main);

// Puts "Waiting &List..." on the Patient menu, after the bulk assignment menus.
void InstallWaitingList(mainwin::TfrmMain& main);

}  // namespace zepa::patient
