// What every window gets when it opens, for the keyboard and assistive technology: the
// program's icon, Escape to close it (through its own close handling, which asks about unsaved
// changes), Tab out of its memos, accessible names from the labels of its fields, and the focus
// on its first field when it sets none itself.
#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace zepa::ui {

QIcon ProgramIcon();

// A label's text as a name: without its mnemonic marks and the trailing colon.
QString PlainLabel(const QString& text);

// Gives every field whose label names it (its buddy) that label's text as its accessible
// name, unless it has one.
void NameFieldsByLabels(QWidget& window);

// Icon, Escape, memos and names for a window shown in the main window's work area.
void PrepareChildWindow(QWidget& window);

// Puts the focus on the window's first field unless a control of the window has it.
void FocusFirstField(QWidget& window);
// The same after a dialog the window ran while it started (a picker): the window's top-level
// window is made active again first when no window is.
void RegainFocus(QWidget& window);

// A dialog's frame: the program's icon, a title and a close box, no minimise or maximise.
void PrepareDialog(QWidget& dialog);

}  // namespace zepa::ui
