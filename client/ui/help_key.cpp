/*
 * Keeps a control's help topic in a dynamic property and, on F1, climbs from the focused control
 * towards the window to find one.
 */
#include "client/ui/help_key.h"

#include <QApplication>
#include <QShortcut>

#include "client/ui/dialogs.h"

namespace zepa::ui {

namespace {
constexpr char kProperty[] = "helpContext";
}

void SetHelpContext(QWidget& control, int context) {
  control.setProperty(kProperty, context);
}

int HelpContextFor(const QWidget* focus, const QWidget& window, int windowContext) {
  for (const QWidget* w = focus; w && w != &window; w = w->parentWidget()) {
    // An unset property reads as 0, so only topics above 0 count; otherwise the parent is tried.
    if (const int context = w->property(kProperty).toInt(); context > 0) return context;
  }
  return windowContext;
}

void InstallHelpKey(QWidget& window, int windowContext) {
  InstallHelpKey(window, [windowContext] { return windowContext; });
}

void InstallHelpKey(QWidget& window, std::function<int()> windowContext) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
  // F1 reacts only while the focus is in this window or its children.
  key->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(key, &QShortcut::activated, &window, [&window, windowContext] {
    ShowHelp(HelpContextFor(QApplication::focusWidget(), window, windowContext()));
  });
}

}  // namespace zepa::ui
