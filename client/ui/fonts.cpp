/*
 * Builds the client's two fonts through one helper, which registers the substitute family before
 * the font is made.
 */
#include "client/ui/fonts.h"

namespace zepa::ui {
namespace {

QFont Designed(const QString& family, const QString& substitute, int pointSize,
               QFont::StyleHint hint) {
  // Used only where the family itself is missing.
  QFont::insertSubstitution(family, substitute);
  QFont font(family, pointSize);
  // The hint guides Qt's font matching towards a similar style if neither family is found.
  font.setStyleHint(hint);
  return font;
}

}  // namespace

QFont FixedPitchFont() {
  QFont font = Designed(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), 10,
                        QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}

QFont FormFont() {
  return Designed(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), 9, QFont::SansSerif);
}

}  // namespace zepa::ui
