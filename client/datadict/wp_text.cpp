#include "client/datadict/wp_text.h"

namespace zepa::datadict {

QString JoinWrappedLines(const QStringList& lines) {
  QString text;
  QString previous;  // before the first line: as if an empty line
  for (const QString& line : lines) {
    if (!line.isEmpty() && line != QLatin1String(" ")) {
      if (!text.isEmpty() && !line.startsWith(QLatin1Char(' '))) text += QLatin1Char(' ');
      text += line;
    } else {
      text += previous != line ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    }
    previous = line;
  }
  return text;
}

}  // namespace zepa::datadict
