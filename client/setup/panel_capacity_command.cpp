#include "client/setup/panel_capacity_command.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <memory>

#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/setup/panel_capacity.h"

namespace zepa::setup {

TfrmPanelCapacity* OpenPanelCapacity(core::TfrmMain& main) {
  if (auto* open = main.mdiArea->findChild<TfrmPanelCapacity*>()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
      main.mdiArea->setActiveSubWindow(sub);
    return open;
  }
  if (!core::EnoughMemory())
    throw core::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Panel Capacity form"));
  // Owned here until it is shown, so that a failed read leaves nothing behind.
  auto window = std::make_unique<TfrmPanelCapacity>(main);
  window->Refresh();
  TfrmPanelCapacity* shown = window.release();
  QMdiSubWindow* sub = main.AddChildWindow(shown);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Wide enough for every column where the area allows it.
  sub->resize(QSize(1060, 600).boundedTo(main.mdiArea->viewport()->size()));
  sub->move(0, 0);
  main.mdiArea->setActiveSubWindow(sub);
  return shown;
}

void InstallPanelCapacity(core::TfrmMain& main) {
  auto* action = new QAction(QStringLiteral("Panel &Capacity..."), main.mnuTeam);
  action->setObjectName(QStringLiteral("PanelCapacity1"));
  action->setProperty("helpContext", TfrmPanelCapacity::kHelpContext);
  // Before the separator that stands above "Active Only".
  const QList<QAction*> items = main.mnuTeam->actions();
  const qsizetype at = items.indexOf(main.ActiveOnly1);
  main.mnuTeam->insertAction(at > 0 ? items[at - 1] : main.ActiveOnly1, action);
  QObject::connect(action, &QAction::triggered, &main,
                   [&main] { core::RunGuarded([&main] { OpenPanelCapacity(main); }); });
}

}  // namespace zepa::setup
