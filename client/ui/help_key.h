// F1 in a window opens the help topic of the focused control, or the window's own topic when
// neither the control nor any of its parents inside the window names one.
#pragma once

#include <QWidget>

#include <functional>

namespace zepa::ui {

// Gives `control` its own help topic (opened by F1 while it has the focus).
void SetHelpContext(QWidget& control, int context);

// Makes F1 anywhere in `window` open the focused control's topic, else `windowContext`.
void InstallHelpKey(QWidget& window, int windowContext);
// The same with the window's topic chosen when F1 is pressed (a page's topic, say).
void InstallHelpKey(QWidget& window, std::function<int()> windowContext);

// The topic F1 opens for `focus` inside `window`.
int HelpContextFor(const QWidget* focus, const QWidget& window, int windowContext);

}  // namespace zepa::ui
