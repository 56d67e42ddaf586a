#include "server/store/mnumber.h"

#include <algorithm>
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
  // Digits past the first 40 significant ones cannot change an 18-digit result; they only
  // move the decimal point, so long texts cost a scan and nothing more.
  constexpr size_t kKeep = 40;
  size_t i = 0;
  bool negative = false;
  while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') negative = !negative;
    ++i;
  }
  std::string mantissa;
  int64_t exponent = 0;  // the value is mantissa times 10^exponent
  bool any = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    any = true;
    if (mantissa.empty() && text[i] == '0') continue;
    if (mantissa.size() < kKeep)
      mantissa += text[i];
    else
      ++exponent;
  }
  if (i < text.size() && text[i] == '.' && any && (i + 1 == text.size() || !IsDigit(text[i + 1]))) {
    ++i;  // "1." is a whole number, and "1.E3" a thousand
  } else if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      any = true;
      if (mantissa.size() >= kKeep) continue;
      --exponent;
      if (!mantissa.empty() || text[i] != '0') mantissa += text[i];
    }
  }
  if (!any || mantissa.empty()) return 0;
  if (i < text.size() && text[i] == 'E') {
    size_t j = i + 1;
    bool minus = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    int64_t e = 0;
    for (; j < text.size() && IsDigit(text[j]); ++j)
      e = std::min<int64_t>(e * 10 + (text[j] - '0'), 999999);
    exponent += minus ? -e : e;
  }
  // Far outside the range of M numbers either way: 0 or an infinity, which FormatNumber refuses.
  int64_t magnitude = exponent + static_cast<int64_t>(mantissa.size());
  if (magnitude < -99) return 0;
  if (magnitude > 99)
    return negative ? -std::numeric_limits<long double>::infinity()
                    : std::numeric_limits<long double>::infinity();
  mantissa += 'e';
  mantissa += std::to_string(exponent);
  long double value = 0;
  std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value);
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

namespace {

// The form of a canonic number: no sign but "-", no leading zero, no trailing zero after a
// point, no trailing point; "0" itself. `digits` gets the count of its digits.
bool CanonicForm(std::string_view text, size_t& digits) {
  digits = 1;
  if (text == "0") return true;
  std::string_view t = text;
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  if (t.empty() || t.front() == '0' || t.back() == '.') return false;
  size_t dot = t.find('.');
  for (size_t i = 0; i < t.size(); ++i)
    if (i != dot && !IsDigit(t[i])) return false;
  if (dot != std::string_view::npos && t.back() == '0') return false;
  digits = t.size() - (dot == std::string_view::npos ? 0 : 1);
  return true;
}

}  // namespace

std::string CanonicNumber(std::string_view text) {
  // A number of the canonic form with no more digits than a number keeps is its own form:
  // it survives the round trip through the binary value exactly.
  size_t digits = 0;
  if (CanonicForm(text, digits) && digits <= static_cast<size_t>(kNumberDigits))
    return std::string(text);
  return FormatNumber(NumericValue(text));
}

bool IsCanonicNumber(std::string_view text) {
  size_t digits = 0;
  if (!CanonicForm(text, digits)) return false;
  if (digits <= static_cast<size_t>(kNumberDigits)) return true;
  // Longer: the value must also survive the round trip (precision and range).
  try {
    return CanonicNumber(text) == text;
  } catch (const NumericOverflow&) {
    return false;
  }
}

}  // namespace zepa::store
