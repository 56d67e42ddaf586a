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

// Splits reply data into lines at CR LF, CR or LF. A final line end does not add an empty line.
std::vector<std::string> SplitLines(std::string_view data);

}  // namespace zepa
