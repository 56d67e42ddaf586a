/*
 * Turns a sign-on look into colours, fonts and window geometry, and stores a window's geometry for
 * the next time. PlaceSignonWindow sets the size before the position because centring depends on
 * it. RememberSignonPlacement writes the values that ReadSignonLook later parses for
 * PlaceSignonWindow.
 */
#include "client/broker/config/signon_look.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include "client/broker/config/settings.h"

namespace zepa::broker {

using settings::kPlaceDefault;
using settings::kPlaceRemember;

QColor IntroBackground(int choice) {
  return choice == settings::kWhite ? QColor(Qt::white) : QColor(255, 251, 240);
}

QFont IntroFont(const settings::SignonLook& look) {
  QFont font(look.fontName, look.fontSize);
  font.setBold(settings::StyleHas(look.fontStyle, QLatin1Char('B')));
  font.setItalic(settings::StyleHas(look.fontStyle, QLatin1Char('I')));
  font.setUnderline(settings::StyleHas(look.fontStyle, QLatin1Char('U')));
  font.setStrikeOut(settings::StyleHas(look.fontStyle, QLatin1Char('S')));
  return font;
}

QString FontStyleLetters(const QFont& font) {
  return settings::StyleLetters(font.bold(), font.italic(), font.underline(), font.strikeOut());
}

void ApplyIntroLook(QTextEdit& intro, const settings::SignonLook& look) {
  QPalette palette = intro.palette();
  palette.setColor(QPalette::Base, IntroBackground(look.background));
  intro.setPalette(palette);
  intro.setFont(IntroFont(look));
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  // The frame may not be known before the window is shown; taking the larger size means the window
  // is never measured as smaller than itself.
  QSize frame = window.frameGeometry().size().expandedTo(window.size());
  // The area's own origin is added so that panels and further screens are respected. For an area
  // of 1920 x 1040 at 0, 0 and a frame of 631 x 467, the window moves to 644, 286.
  window.move(area.x() + (area.width() - frame.width()) / 2,
              area.y() + (area.height() - frame.height()) / 2);
}

void PlaceSignonWindow(QWidget& window, const settings::SignonLook& look) {
  QSize size(settings::kSignonWidth, settings::kSignonHeight);
  // A choice without usable values, such as a bare "2", keeps the normal size; the position below
  // is decided separately in the same way.
  if (look.sizeChoice != kPlaceDefault && look.size) size = *look.size;
  window.resize(size);
  if (look.positionChoice != kPlaceDefault && look.position)
    window.move(*look.position);
  else
    CentreOnScreen(window);
}

void RememberSignonPlacement(const QWidget& window, const settings::SignonLook& look) {
  using settings::ChoiceText;
  using settings::Root;
  if (look.sizeChoice == kPlaceRemember)
    settings::Write(Root::Machine, settings::kSignonKey, settings::kSignonSiz,
                    ChoiceText(kPlaceRemember, window.width(), window.height()));
  // y is written before x, because ReadSignonLook takes the first value as the top.
  if (look.positionChoice == kPlaceRemember)
    settings::Write(Root::Machine, settings::kSignonKey, settings::kSignonPos,
                    ChoiceText(kPlaceRemember, window.y(), window.x()));
}

}  // namespace zepa::broker
