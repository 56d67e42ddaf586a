/*
 * Builds a window's menus in order: bar, menus, then items, each given an object name by which it
 * can be found. The window needs a layout before the bar is added, because the layout places it.
 */
#include "client/ui/window_menus.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace zepa::ui {

QMenuBar* AddWindowMenuBar(QWidget& window) {
  auto* bar = new QMenuBar(&window);
  bar->setObjectName(QStringLiteral("menuBar"));
  bar->setNativeMenuBar(false);
  window.layout()->setMenuBar(bar);
  return bar;
}

QMenu* AddWindowMenu(QMenuBar& bar, const char* name, const QString& title) {
  QMenu* menu = bar.addMenu(title);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

QAction* AddMenuItem(QWidget& window, QMenu& menu, const char* name, const QString& text,
                     const QKeySequence& keys) {
  QAction* action = menu.addAction(text);
  action->setObjectName(QLatin1String(name));
  if (!keys.isEmpty()) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut of this context works through the widgets its action belongs to; with the menu
    // alone, the keys would not work from the window's controls.
    window.addAction(action);
  }
  return action;
}

}  // namespace zepa::ui
