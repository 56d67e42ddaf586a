// The text functions of the subset, with M's rules for positions: counted from 1, a start
// below 1 taken as 1, an end before the start giving "".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zepa::mexpr {

// $PIECE(s,d,from,to): pieces from..to of s cut at d, with the delimiters between them. An
// empty delimiter gives "".
std::string PieceRange(std::string_view s, std::string_view d, int64_t from, int64_t to);

// $EXTRACT(s,from,to): characters from..to.
std::string ExtractRange(std::string_view s, int64_t from, int64_t to);

// $LENGTH(s,d): the number of pieces of s cut at d; 0 for an empty delimiter.
int64_t PieceCount(std::string_view s, std::string_view d);

}  // namespace zepa::mexpr
