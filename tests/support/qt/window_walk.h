// What a keyboard or screen-reader user meets in a window, for the tests that walk every window:
// the controls the Tab key reaches that assistive technology cannot name, and the Alt+letters
// that more than one shown control of the window answers.
#pragma once

#include <QStringList>

class QWidget;

namespace zepa::test {

// The object names (or class names) of the shown, enabled controls that take the focus by Tab
// and whose accessible name is empty.
QStringList UnnamedControls(QWidget& window);

// "Alt+X: first, second" for every letter two shown, enabled controls of the window (its menu
// bar's menus, buttons, labels of a field, group boxes, tabs) answer, but for the letters in
// `shared` ("Alt+A"), which the window's captions are given with twice.
QStringList DoubledMnemonics(QWidget& window, const QStringList& shared = {});

// Both walks of the window, with its name, for one QVERIFY2: empty when the window passes.
QString WalkProblems(QWidget& window, const QStringList& shared = {});

}  // namespace zepa::test
