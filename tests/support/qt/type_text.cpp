/*
 * Sends a press and a release event straight to the widget, or to its focus proxy, for each
 * character.
 */
#include "tests/support/qt/type_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zepa::test {

void TypeText(QWidget* widget, const QString& text) {
  QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair goes out as one event: n is 2 and i skips the second half. A high surrogate
    // at the very end goes alone.
    qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, n);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(target, &release);
    i += n - 1;
  }
}

}  // namespace zepa::test
