// IENS: the entry numbers that address a record or subrecord, own number first, each followed
// by a comma ("3,12,"). A new entry is a placeholder "+n".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::dd {

// The highest entry number: entry numbers have at most 15 digits.
inline constexpr long long kLastEntryNumber = 999'999'999'999'999;

// A positive integer in canonic form, of any size.
bool IsWholeNumber(std::string_view text);
// A whole number up to kLastEntryNumber: what an entry number must be.
bool IsEntryNumber(std::string_view text);
// "+n" with n an entry number.
bool IsPlaceholder(std::string_view text);

struct Iens {
  std::vector<std::string> parts;  // own entry first, then the parents outwards

  // Accepts the text with or without its final comma; nothing for an empty part or a part
  // that is neither an entry number nor a placeholder.
  static std::optional<Iens> Parse(std::string_view text);
  std::string Text() const;  // "3,12,"
  bool HasPlaceholder() const;
};

}  // namespace zepa::dd
