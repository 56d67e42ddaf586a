// M number semantics: the numeric interpretation of a text and the canonic form of a number.
// Numbers are held as long double and printed with 18 significant digits, which is exact for
// every decimal of up to 18 digits.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zepa::store {

inline constexpr int kNumberDigits = 18;

// Raised when a result lies outside the range of M numbers (magnitude 1E47 or more).
class NumericOverflow : public std::overflow_error {
 public:
  NumericOverflow() : std::overflow_error("Numeric overflow") {}
};

// The value of the longest numeric prefix of `text`: any run of "+" and "-" signs, digits with an
// optional fraction, and an optional "E" exponent. A text without one is 0. Never throws; a
// prefix beyond the range gives an infinity, which FormatNumber refuses.
long double NumericValue(std::string_view text);

// The integer part of the numeric value, truncated toward zero and clamped to +/-2^62.
int64_t IntegerValue(std::string_view text);

// The canonic text of a number: no "+", no leading zeros, no trailing fraction zeros, no
// exponent, "-" only for negatives, ".5" for one half, "0" for zero. Throws NumericOverflow for
// magnitudes of 1E47 or more and for infinities; magnitudes below 1E-43 become "0".
std::string FormatNumber(long double value);

// FormatNumber(NumericValue(text)): what unary "+" gives.
std::string CanonicNumber(std::string_view text);

// True when `text` is a number in canonic form; such subscripts collate as numbers.
bool IsCanonicNumber(std::string_view text);

}  // namespace zepa::store
