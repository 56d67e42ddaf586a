/*
 * Cuts strings by delimiter or by position, with ranges that include both ends, and returns copies
 * that do not depend on the views passed in.
 */
#include "server/mexpr/string_functions.h"

#include <algorithm>

namespace zepa::mexpr {

std::string PieceRange(std::string_view s, std::string_view d, int64_t from, int64_t to) {
  from = std::max<int64_t>(from, 1);
  if (d.empty() || to < from) return "";
  size_t start = 0;
  for (int64_t n = 1; n < from; ++n) {
    size_t at = s.find(d, start);
    if (at == std::string_view::npos) return "";
    start = at + d.size();
  }
  // With "a^b^c", "^", 2 and 3, start is 2; the search after the delimiter at 3 finds nothing
  // more, so the rest, "b^c", is returned. An end past the last piece stops the same way.
  size_t end = start;
  for (int64_t n = from;; ++n) {
    size_t at = s.find(d, end);
    if (at == std::string_view::npos) return std::string(s.substr(start));
    if (n == to) return std::string(s.substr(start, at - start));
    end = at + d.size();
  }
}

std::string ExtractRange(std::string_view s, int64_t from, int64_t to) {
  from = std::max<int64_t>(from, 1);
  // An end past the text is cut back: "abc" from 2 to 9 gives "bc". An empty text makes it 0,
  // below any start.
  to = std::min<int64_t>(to, static_cast<int64_t>(s.size()));
  if (to < from) return "";
  return std::string(s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)));
}

int64_t PieceCount(std::string_view s, std::string_view d) {
  if (d.empty()) return 0;
  int64_t n = 1;
  for (size_t at = s.find(d); at != std::string_view::npos; at = s.find(d, at + d.size())) ++n;
  return n;
}

}  // namespace zepa::mexpr
