// Typing any text into a widget, as a keyboard (or an input method) would deliver it: one key
// event per character. QTest::keyClicks takes only the characters of a plain keyboard.
#pragma once

#include <QString>

class QWidget;

namespace zepa::test {

void TypeText(QWidget* widget, const QString& text);

}  // namespace zepa::test
