/*
 * Opens the reassignment window inside the main window, or raises the one already open, and hooks
 * this up as the main window's command. A new window is shown and activated before Start() fills
 * its team boxes.
 */
#include "client/patient/mt_reasgn_command.h"

#include <QMdiSubWindow>

#include "client/mainwin/main/main_window.h"
#include "client/patient/mt_reasgn.h"

namespace zepa::patient {

TfrmMTReAsgn* OpenMultipleReassignment(mainwin::TfrmMain& main, bool positionMode) {
  // One window at a time.
  if (auto* open = main.RaiseChildWindow<TfrmMTReAsgn>()) return open;
  auto* window = new TfrmMTReAsgn(main, positionMode);
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A single border with the system menu only.
  sub->setWindowFlags((sub->windowFlags() & ~Qt::WindowMinMaxButtonsHint) |
                      Qt::WindowSystemMenuHint);
  sub->adjustSize();
  sub->move(0, 0);
  sub->show();
  main.ActivateChildWindow(sub);
  window->Start();
  return window;
}

void InstallMultipleReassignment(mainwin::TfrmMain& main) {
  // The handler is stored in main itself, so the reference it captures stays valid there.
  main.MultipleReassignmentCommand = [&main](bool positionMode) {
    OpenMultipleReassignment(main, positionMode);
  };
}

}  // namespace zepa::patient
