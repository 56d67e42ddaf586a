// "^"-piece helpers shared by client and server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zepa {

// The n-th piece (counted from 1) of text cut at every occurrence of delim (which may be longer
// than one character). Piece 0 and pieces past the last one are empty.
std::string Piece(std::string_view text, std::string_view delim, int n);

// Every piece of text cut at delim, in order; an empty text gives one empty piece.
std::vector<std::string> Pieces(std::string_view text, std::string_view delim);

// Joins parts with delim between them.
std::string Join(const std::vector<std::string>& parts, std::string_view delim);

// Calls f with each line of reply data, split at CR LF, CR or LF. A final line end does not add
// an empty line.
template <class F>
void ForEachLine(std::string_view data, F&& f) {
  size_t start = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c != '\r' && c != '\n') continue;
    f(data.substr(start, i - start));
    if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) f(data.substr(start));
}

// The lines of reply data, as ForEachLine gives them.
std::vector<std::string> SplitLines(std::string_view data);

}  // namespace zepa
