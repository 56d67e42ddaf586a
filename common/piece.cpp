/*
 * Cuts text at a delimiter or at line ends and joins it again. Join undoes Pieces when given the
 * same delimiter.
 */
#include "common/piece.h"

namespace zepa {

std::string Piece(std::string_view text, std::string_view delim, int n) {
  // An empty delimiter would be found at once without moving on, so the whole text counts as piece
  // 1.
  if (n < 1 || delim.empty()) return n == 1 ? std::string(text) : std::string();
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    size_t at = text.find(delim, start);
    if (at == std::string_view::npos) return {};
    start = at + delim.size();
  }
  size_t end = text.find(delim, start);
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::vector<std::string> Pieces(std::string_view text, std::string_view delim) {
  std::vector<std::string> out;
  if (delim.empty()) return {std::string(text)};
  size_t start = 0;
  // The rest after the last delimiter is a piece too: "a^^b" gives "a", "" and "b", and "a^" gives
  // "a" and "".
  for (;;) {
    size_t at = text.find(delim, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + delim.size();
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view delim) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += delim;
    out += parts[i];
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  ForEachLine(data, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace zepa
