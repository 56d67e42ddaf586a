/*
 * Turns subscript lists into byte strings whose plain comparison gives M collation, and turns them
 * back. A key is the bare concatenation of its subscripts' encodings: a type byte, then for
 * numbers and strings a body with its own terminator, so no lengths are stored. AppendSubscriptKey
 * picks the form and DecodeKey undoes it by the type byte, so both sides must change together, and
 * keys already stored depend on these bytes.
 */
#include "server/store/collation.h"

#include <cstdint>

#include "server/store/mnumber.h"

namespace zepa::store {

namespace {

// Type bytes in collation order. 0xFF never starts a subscript, which SubtreeEnd relies on.
constexpr char kEmpty = 0x01;
constexpr char kNegative = 0x02;
constexpr char kZero = 0x03;
constexpr char kPositive = 0x04;
constexpr char kString = 0x05;

// Strings: bytes 0x00 and 0x01 are escaped as 0x01 0x01 and 0x01 0x02; 0x00 ends the string.
void AppendString(std::string& key, std::string_view s) {
  key += kString;
  // The set is built with an explicit length because it begins with a NUL, which would end it as a
  // C string.
  for (size_t at; (at = s.find_first_of(std::string_view("\x00\x01", 2))) != s.npos;
       s.remove_prefix(at + 1)) {
    key.append(s.substr(0, at));
    key += '\x01';
    // Adding one keeps 0x00 out of the body and keeps the order of the two escaped bytes. The text
    // a, 0x00, b becomes 05 61 01 01 62 00.
    key += static_cast<char>(s[at] + 1);
  }
  key.append(s);
  key += '\x00';
}

// A canonic number is 0.digits times 10^exponent. Positive numbers store the exponent (biased,
// big-endian) and the digits, then 0x00; negative numbers store the complement of all of it,
// ending in 0xFF, so that larger magnitudes sort first.
void AppendNumber(std::string& key, std::string_view canonic) {
  bool negative = canonic.front() == '-';
  if (negative) canonic.remove_prefix(1);
  size_t dot = canonic.find('.');
  std::string_view int_part = canonic.substr(0, dot);
  std::string_view frac =
      dot == std::string_view::npos ? std::string_view() : canonic.substr(dot + 1);
  int64_t exponent;
  // The exponent counts the integer digits, or is minus the zeros that follow the point: 120 gives
  // 3 with digits 12, and .05 gives -1 with digit 5. Zero itself must not come here, as it has no
  // leading digit.
  if (!int_part.empty()) {
    exponent = static_cast<int64_t>(int_part.size());
  } else {
    size_t zeros = frac.find_first_not_of('0');
    exponent = -static_cast<int64_t>(zeros);
    frac.remove_prefix(zeros);
  }
  // The digits are int_part then frac, without the zeros they end in.
  while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
  // Integer zeros may go only when no fraction is left: 100 shrinks to 1, but 100.5 keeps digits
  // 1005.
  if (frac.empty())
    while (!int_part.empty() && int_part.back() == '0') int_part.remove_suffix(1);
  key += negative ? kNegative : kPositive;
  const size_t body = key.size();
  // Flipping the sign bit makes signed exponents sort as unsigned bytes: 3 becomes 80 00 00 03 and
  // -1 becomes 7F FF FF FF.
  uint32_t biased = static_cast<uint32_t>(static_cast<int32_t>(exponent)) ^ 0x80000000u;
  for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>((biased >> shift) & 0xFF);
  key.append(int_part);
  key.append(frac);
  // The end byte sorts below any digit, so 1.2 comes before 1.25; complemented to 0xFF it sorts
  // above them, so -1.25 comes before -1.2.
  key += '\x00';
  if (negative)
    for (size_t i = body; i < key.size(); ++i)
      key[i] = static_cast<char>(~static_cast<unsigned char>(key[i]));
}

// Takes the body without type byte and terminator; it must hold at least the four exponent bytes,
// which DecodeKey checks. Digits 12 give 120 with exponent 3, 1.2 with exponent 1 and .12 with
// exponent 0.
std::string DecodeNumber(std::string_view body, bool negative) {
  std::string plain(body);
  if (negative)
    for (char& c : plain) c = static_cast<char>(~static_cast<unsigned char>(c));
  uint32_t biased = 0;
  for (int i = 0; i < 4; ++i) biased = (biased << 8) | static_cast<unsigned char>(plain[i]);
  int64_t exponent = static_cast<int32_t>(biased ^ 0x80000000u);
  std::string digits = plain.substr(4);
  std::string out = negative ? "-" : "";
  int64_t n = static_cast<int64_t>(digits.size());
  if (exponent <= 0) {
    out += '.';
    out.append(static_cast<size_t>(-exponent), '0');
    out += digits;
  } else if (exponent >= n) {
    out += digits;
    out.append(static_cast<size_t>(exponent - n), '0');
  } else {
    out.append(digits, 0, static_cast<size_t>(exponent));
    out += '.';
    out.append(digits, static_cast<size_t>(exponent));
  }
  return out;
}

}  // namespace

void AppendSubscriptKey(std::string& key, std::string_view subscript) {
  if (subscript.empty()) {
    key += kEmpty;
  } else if (subscript == "0") {
    key += kZero;
  } else if (IsCanonicNumber(subscript)) {
    AppendNumber(key, subscript);
  } else {
    AppendString(key, subscript);
  }
}

std::string EncodeKey(const std::vector<std::string>& subscripts) {
  std::string key;
  size_t bytes = 0;
  // Six bytes cover a number's type, exponent and terminator. Escapes can make a string longer, so
  // this is only an estimate.
  for (const auto& s : subscripts) bytes += s.size() + 6;
  key.reserve(bytes);
  for (const auto& s : subscripts) AppendSubscriptKey(key, s);
  return key;
}

std::vector<std::string> DecodeKey(std::string_view key, size_t limit) {
  std::vector<std::string> out;
  size_t i = 0;
  auto corrupt = [] { return KeyError("Corrupt global key"); };
  while (i < key.size() && out.size() < limit) {
    char type = key[i++];
    switch (type) {
      case kEmpty:
        out.emplace_back();
        break;
      case kZero:
        out.emplace_back("0");
        break;
      case kPositive:
      case kNegative: {
        char end = type == kPositive ? '\x00' : '\xFF';
        // The search skips the four exponent bytes, since they may contain the terminator's value,
        // as in 80 00 00 03.
        size_t stop = key.find(end, i + 4);
        if (i + 4 > key.size() || stop == std::string_view::npos) throw corrupt();
        out.push_back(DecodeNumber(key.substr(i, stop - i), type == kNegative));
        i = stop + 1;
        break;
      }
      case kString: {
        std::string s;
        for (;;) {
          size_t at = key.find_first_of(std::string_view("\x00\x01", 2), i);
          if (at == std::string_view::npos) throw corrupt();
          s.append(key.substr(i, at - i));
          i = at + 1;
          if (key[at] == '\x00') break;
          if (i >= key.size()) throw corrupt();
          s += static_cast<char>(key[i++] - 1);
        }
        out.push_back(std::move(s));
        break;
      }
      default:
        throw corrupt();
    }
  }
  return out;
}

std::string SubtreeEnd(std::string_view key) {
  std::string end(key);
  // For the empty root key this gives the single byte 0xFF, so the range takes in the whole
  // global.
  end += '\xFF';
  return end;
}

}  // namespace zepa::store
