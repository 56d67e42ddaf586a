#include "server/store/mnumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zepa::store {

static_assert(std::numeric_limits<long double>::digits >= 64,
              "18 significant digits need a 64-bit mantissa");

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

long double NumericValue(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') negative = !negative;
    ++i;
  }
  // Rebuild the prefix without signs so that from_chars sees one plain decimal.
  std::string plain;
  while (i < text.size() && IsDigit(text[i])) plain += text[i++];
  if (i < text.size() && text[i] == '.') {
    size_t start = i + 1;
    size_t j = start;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > start) {
      plain += '.';
      plain.append(text.substr(start, j - start));
      i = j;
    }
  }
  if (plain.empty()) return 0;
  if (i < text.size() && text[i] == 'E') {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    size_t digits = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    if (j > digits) {
      // Long exponents are saturated; anything past 99999 is out of range either way.
      std::string_view e = text.substr(digits, j - digits);
      while (e.size() > 1 && e.front() == '0') e.remove_prefix(1);
      exponent.append(e.size() > 6 ? std::string_view("999999") : e);
      plain += exponent;
    }
  }
  long double value = 0;
  auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Underflow gives 0, overflow an infinity; tell them apart by the exponent's sign.
    bool tiny = plain.find("e-") != std::string::npos;
    value = tiny ? 0 : std::numeric_limits<long double>::infinity();
  }
  (void)end;
  return negative ? -value : value;
}

int64_t IntegerValue(std::string_view text) {
  constexpr long double kLimit = 4611686018427387904.0L;  // 2^62
  long double v = std::trunc(NumericValue(text));
  if (v > kLimit) return static_cast<int64_t>(kLimit);
  if (v < -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(v);
}

std::string FormatNumber(long double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e47L) throw NumericOverflow();
  if (std::fabs(value) < 1e-43L) return "0";
  // Scientific form "d.ddd...e+XX" with kNumberDigits significant digits.
  char buf[64];
  auto [end, ec] =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kNumberDigits - 1);
  (void)ec;
  std::string_view sci(buf, end - buf);
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exp_text = sci.substr(e + 1);
  if (exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The value is 0.digits times 10^point.
  int point = exponent + 1;
  std::string out = negative ? "-" : "";
  int n = static_cast<int>(digits.size());
  if (point <= 0) {
    out += '.';
    out.append(-point, '0');
    out += digits;
  } else if (point >= n) {
    out += digits;
    out.append(point - n, '0');
  } else {
    out.append(digits, 0, point);
    out += '.';
    out.append(digits, point);
  }
  return out;
}

std::string CanonicNumber(std::string_view text) {
  return FormatNumber(NumericValue(text));
}

bool IsCanonicNumber(std::string_view text) {
  if (text == "0") return true;
  std::string_view t = text;
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  if (t.empty() || t.front() == '0' || t.back() == '.') return false;
  size_t dot = t.find('.');
  for (size_t i = 0; i < t.size(); ++i)
    if (i != dot && !IsDigit(t[i])) return false;
  if (dot != std::string_view::npos && t.back() == '0') return false;
  // The form is right; the value must also survive the round trip (precision and range).
  try {
    return CanonicNumber(text) == text;
  } catch (const NumericOverflow&) {
    return false;
  }
}

}  // namespace zepa::store
