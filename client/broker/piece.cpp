/*
 * Picks one "^" piece of a line by its number.
 */
#include "client/broker/piece.h"

namespace zepa {

QString Piece(const QString& line, int n) {
  // Piece 0 would become section -1, which Qt counts from the end.
  if (n < 1) return {};
  return line.section(QLatin1Char('^'), n - 1, n - 1);
}

}  // namespace zepa
