/*
 * Picks one delimited piece, shifting the 1-based number to section()'s 0-based index.
 */
#include "client/session/piece_of.h"

namespace zepa::session {

QString PieceOf(const QString& text, const QString& delimiter, int n) {
  if (n == 0 || text.isEmpty() || delimiter.isEmpty()) return text;
  // section() would count a negative index from the right end.
  if (n < 0) return {};
  return text.section(delimiter, n - 1, n - 1);
}

}  // namespace zepa::session
