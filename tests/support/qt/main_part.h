// The main window's own controls as a user finds them: by object name in its menus, tool bar and
// status bar, never in a child window, whose controls may carry the same name.
#pragma once

#include <QMainWindow>
#include <QMdiArea>

namespace zepa::test {

// The control of the main window with that object name; the test fails hard without one.
template <class T>
T* MainPart(const QMainWindow& main, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  for (QObject* part : main.children()) {
    auto* found = qobject_cast<T*>(part);
    if (found && part->objectName() == wanted) return found;
    if (qobject_cast<QMdiArea*>(part)) continue;
    if ((found = part->findChild<T*>(wanted))) return found;
  }
  qFatal("the main window has no %s", name);
}

}  // namespace zepa::test
