/*
 * Normalizes entry numbers and reads "^" pieces of result lines.
 */
#include "client/datadict/iens.h"

#include "common/piece.h"

QString NormalizeIENS(const QString& iens) {
  if (iens.isEmpty() || iens.endsWith(QLatin1Char(','))) return iens;
  return iens + QLatin1Char(',');
}

namespace zepa::datadict {

QString Piece(const QString& line, int n) {
  return QString::fromStdString(zepa::Piece(line.toStdString(), "^", n));
}

int PieceCount(const QString& line) {
  // An empty line still counts as one piece.
  return int(line.count(QLatin1Char('^'))) + 1;
}

int PieceCountValue(const QString& line, int n) {
  // Negative counts are raised to 0, so "-3" gives 0.
  return qMax(0, Piece(line, n).toInt());
}

}  // namespace zepa::datadict
