/*
 * Closes entry numbers with a comma and reads counts from caret-separated lines.
 */
#include "client/datadict/iens.h"

QString NormalizeIENS(const QString& iens) {
  if (iens.isEmpty() || iens.endsWith(QLatin1Char(','))) return iens;
  return iens + QLatin1Char(',');
}

namespace zepa::datadict {

int PieceCount(const QString& line) {
  return int(line.count(QLatin1Char('^'))) + 1;
}

int PieceCountValue(const QString& line, int n) {
  // The lower bound turns a piece of "-3" into 0.
  return qMax(0, Piece(line, n).toInt());
}

}  // namespace zepa::datadict
