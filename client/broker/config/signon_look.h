// Applying the sign-on look settings to the sign-on window and its intro text.
#pragma once

#include <QColor>
#include <QFont>

#include "client/broker/config/signon_settings.h"

class QTextEdit;
class QWidget;

namespace zepa::broker {

// Cream (255, 251, 240) or white.
QColor IntroBackground(int choice);
QFont IntroFont(const settings::SignonLook& look);
// The style letters of a font.
QString FontStyleLetters(const QFont& font);

void ApplyIntroLook(QTextEdit& intro, const settings::SignonLook& look);
// Size and place when the window is made: stored values for a choice other than 0, else
// 631 x 467 and centred (also when the stored values cannot be read).
void PlaceSignonWindow(QWidget& window, const settings::SignonLook& look);
void CentreOnScreen(QWidget& window);
// On close: with "remember" choices, stores "2^width^height" and "2^top^left".
void RememberSignonPlacement(const QWidget& window, const settings::SignonLook& look);

}  // namespace zepa::broker
