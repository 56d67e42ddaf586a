/*
 * Turns a procedure's list parameter into a map keyed by parsed subscripts. The constructor sends
 * each raw subscript through ParseSubscripts, so two spellings of one number, such as 1 and 01,
 * meet under one key. The map is ordered by Collation, and both forms of Get look up a whole key
 * in it, never a leading part of one.
 */
#include "server/dd/request.h"

#include <algorithm>

#include "server/store/collation.h"
#include "server/store/mnumber.h"

namespace zepa::dd {

std::vector<std::string> ParseSubscripts(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  for (;;) {
    if (i >= text.size()) throw RequestError("empty subscript in " + std::string(text));
    std::string sub;
    if (text[i] == '"') {
      // A doubled quote adds one quote and a single one closes the string, so "a""b" yields a"b. A
      // quoted "01" stays as it is; only bare numbers are made canonic.
      for (++i;; ++i) {
        if (i >= text.size()) throw RequestError("unclosed string in " + std::string(text));
        if (text[i] != '"') {
          sub += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          sub += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      size_t end = text.find(',', i);
      sub = std::string(text.substr(i, end == std::string_view::npos ? end : end - i));
      if (sub.empty() || sub.find('"') != std::string::npos)
        throw RequestError("malformed subscript in " + std::string(text));
      i += sub.size();
      if (sub.find_first_not_of("-.0123456789") == std::string::npos) {
        try {
          sub = store::CanonicNumber(sub);
        } catch (const store::NumericOverflow&) {
          throw RequestError("number out of range in " + std::string(text));
        }
      }
    }
    out.push_back(std::move(sub));
    if (i == text.size()) return out;
    // Only a quoted string can stop short of a comma, as in "A"B. After a trailing comma, the top
    // of the loop finds no text left and throws.
    if (text[i] != ',') throw RequestError("malformed subscript list " + std::string(text));
    ++i;
  }
}

bool Request::Collation::operator()(const std::vector<std::string>& a,
                                    const std::vector<std::string>& b) const {
  // Each subscript's key ends where it is told apart from any other, so the keys of two lists
  // compare as the keys of their first subscripts that differ.
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    std::string x, y;
    store::AppendSubscriptKey(x, a[i]);
    store::AppendSubscriptKey(y, b[i]);
    return x < y;
  }
  // When the shared subscripts are equal the shorter list sorts first: "FROM" before "FROM","IEN".
  return a.size() < b.size();
}

Request::Request(const wire::Param& list) {
  for (const auto& [sub, value] : list.list) {
    std::string v = value == std::string(1, wire::kEmptyListValue) ? std::string() : value;
    // If two subscripts parse to the same key, the later value replaces the earlier.
    entries_[ParseSubscripts(sub)] = std::move(v);
  }
}

std::optional<std::string> Request::Get(std::string_view name) const {
  auto it = entries_.find({std::string(name)});
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> Request::Get(std::string_view name, std::string_view sub) const {
  auto it = entries_.find({std::string(name), std::string(sub)});
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace zepa::dd
