#include "client/setup/panel_capacity_command.h"

#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/setup/panel_capacity.h"

namespace zepa::setup {

TfrmPanelCapacity* OpenPanelCapacity(mainwin::TfrmMain& main) {
  if (auto* open = main.RaiseChildWindow<TfrmPanelCapacity>()) return open;
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Panel Capacity form"));
  // Owned here until it is shown, so that a failed read leaves nothing behind.
  auto window = std::make_unique<TfrmPanelCapacity>(main);
  window->Refresh();
  TfrmPanelCapacity* shown = window.release();
  QMdiSubWindow* sub = main.AddChildWindow(shown);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Wide enough for every column where the area allows it.
  sub->resize(QSize(1060, 600).boundedTo(main.ChildAreaSize()));
  sub->move(0, 0);
  main.ActivateChildWindow(sub);
  return shown;
}

void InstallPanelCapacity(mainwin::TfrmMain& main) {
  // Before the separator that stands above "Active Only".
  main.AddMenuCommand(mainwin::MainMenu::Team, "PanelCapacity1",
                      QStringLiteral("Panel &Capacity..."), TfrmPanelCapacity::kHelpContext,
                      [&main] { OpenPanelCapacity(main); });
}

}  // namespace zepa::setup
