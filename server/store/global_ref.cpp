/*
 * Reads the text of a global reference such as ^X(1,"A") into a name and a list of subscripts, and
 * writes it back. Parse walks the text once with a shared position that ReadSubscript advances
 * past each literal; variables and expressions are not accepted. Subscripts are held as plain
 * values, so 1 and "1" give the same one, and formatting decides anew which need quotes. Malformed
 * text raises GlobalRefError with the whole reference in its message.
 */
#include "server/store/global_ref.h"

#include "server/store/mnumber.h"

namespace zepa::store {

namespace {

bool IsAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads one literal subscript at text[pos]: a quoted string, or a number with optional signs.
std::string ReadSubscript(std::string_view text, size_t& pos, std::string_view whole) {
  auto fail = [&](std::string_view why) {
    return GlobalRefError("Not a global reference (" + std::string(why) +
                          "): " + std::string(whole));
  };
  if (pos < text.size() && text[pos] == '"') {
    std::string value;
    ++pos;
    for (;;) {
      if (pos >= text.size()) throw fail("unterminated string");
      char c = text[pos++];
      if (c == '"') {
        // A doubled quote stands for one quote inside the string: "a""b" reads as a"b, and ""
        // alone is the empty subscript.
        if (pos < text.size() && text[pos] == '"') {
          value += '"';
          ++pos;
          continue;
        }
        return value;
      }
      value += c;
    }
  }
  // Any run of signs is taken here and left for CanonicNumber to resolve.
  size_t start = pos;
  while (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
  size_t digits = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
  }
  // At least one digit is required: 5. and .5 pass, while a lone point or sign fails.
  if (pos == digits || (pos == digits + 1 && text[digits] == '.'))
    throw fail("a subscript must be a number or a quoted string");
  // Only a capital E starts an exponent. After a small e the number ends, and Parse then fails on
  // the character where it wants a comma or parenthesis.
  if (pos < text.size() && text[pos] == 'E') {
    size_t e = pos + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    size_t exp_digits = e;
    while (e < text.size() && IsDigit(text[e])) ++e;
    if (e == exp_digits) throw fail("bad exponent");
    pos = e;
  }
  try {
    return CanonicNumber(text.substr(start, pos - start));
  } catch (const NumericOverflow&) {
    throw fail("number out of range");
  }
}

// With allow_open the text may also stop right after the parenthesis or a comma: ^X( gives no
// subscripts and ^X(1, gives one. ^X(1 fails in either mode.
GlobalRef Parse(std::string_view text, bool allow_open) {
  auto fail = [&](std::string_view why) {
    return GlobalRefError("Not a global reference (" + std::string(why) +
                          "): " + std::string(text));
  };
  if (text.empty() || text.front() != '^') throw fail("it must begin with ^");
  size_t pos = 1;
  size_t start = pos;
  while (pos < text.size() &&
         (IsAlpha(text[pos]) || IsDigit(text[pos]) || (pos == start && text[pos] == '%')))
    ++pos;
  GlobalRef ref;
  ref.name = std::string(text.substr(start, pos - start));
  // The scan above only finds where the name stops; this rejects an empty name, a leading digit
  // and a name that is too long.
  if (!IsName(ref.name)) throw fail("bad global name");
  if (pos == text.size()) return ref;
  if (text[pos] != '(') throw fail("unexpected character after the name");
  ++pos;
  if (pos == text.size() && allow_open) return ref;
  for (;;) {
    // A subscript must follow each parenthesis or comma, so ^X() fails here.
    ref.subscripts.push_back(ReadSubscript(text, pos, text));
    if (pos >= text.size()) throw fail("missing )");
    char c = text[pos++];
    if (c == ')') break;
    if (c != ',') throw fail("expected , or )");
    if (pos == text.size() && allow_open) return ref;
  }
  if (pos != text.size()) throw fail("text after )");
  return ref;
}

}  // namespace

GlobalRef GlobalRef::Child(std::string subscript) const& {
  GlobalRef child{name, {}};
  // The room is reserved before the copy, so that adding the last subscript need not allocate
  // again.
  child.subscripts.reserve(subscripts.size() + 1);
  child.subscripts = subscripts;
  child.subscripts.push_back(std::move(subscript));
  return child;
}

// Called on a temporary, this extends its own list instead of copying it; the object it is called
// on is left moved from.
GlobalRef GlobalRef::Child(std::string subscript) && {
  subscripts.push_back(std::move(subscript));
  return std::move(*this);
}

bool IsName(std::string_view name) {
  // A name has 1 to 31 characters, not counting the ^, and % may only come first.
  if (name.empty() || name.size() > 31) return false;
  if (!(IsAlpha(name.front()) || name.front() == '%')) return false;
  for (char c : name.substr(1))
    if (!IsAlpha(c) && !IsDigit(c)) return false;
  return true;
}

GlobalRef ParseGlobalRef(std::string_view text) {
  return Parse(text, false);
}

GlobalRef ParseGlobalRoot(std::string_view text) {
  return Parse(text, true);
}

std::string FormatSubscript(std::string_view subscript) {
  // Canonic numbers go out bare; all other text, the empty subscript included, is quoted with its
  // inner quotes doubled, as ReadSubscript expects.
  if (IsCanonicNumber(subscript)) return std::string(subscript);
  std::string out = "\"";
  for (char c : subscript) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

std::string FormatGlobalRef(const GlobalRef& ref) {
  std::string out = "^" + ref.name;
  if (ref.subscripts.empty()) return out;
  out += '(';
  for (size_t i = 0; i < ref.subscripts.size(); ++i) {
    if (i) out += ',';
    out += FormatSubscript(ref.subscripts[i]);
  }
  out += ')';
  return out;
}

}  // namespace zepa::store
