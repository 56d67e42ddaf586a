/*
 * Replaces CR LF before lone CR, so a pair gives one break.
 */
#include "client/ui/line_breaks.h"

namespace zepa::ui {

QString WithLineBreaks(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace zepa::ui
