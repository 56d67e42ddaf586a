// A child window's own menus: a menu bar drawn inside the window (never the desktop's), its named
// menus and named items, whose shortcuts work anywhere in the window.
#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace zepa::ui {

QMenuBar* AddWindowMenuBar(QWidget& window);
QMenu* AddWindowMenu(QMenuBar& bar, const char* name, const QString& title);
QAction* AddMenuItem(QWidget& window, QMenu& menu, const char* name, const QString& text,
                     const QKeySequence& keys = {});

}  // namespace zepa::ui
