#include "server/dd/index_scan.h"

#include <algorithm>

#include "server/dd/iens.h"
#include "server/store/collation.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

// True when some canonic number's text could begin with `prefix`.
bool CouldPrefixNumber(std::string_view prefix) {
  return prefix.find_first_not_of("-.0123456789") == std::string_view::npos;
}

bool Collates(const std::string& a, const std::string& b) {
  return store::EncodeKey({a}) < store::EncodeKey({b});
}

// A text above every string that begins with `prefix`: no UTF-8 text holds the byte 0xFF.
std::string PastPrefix(std::string_view prefix) {
  return std::string(prefix) + "\xff";
}

}  // namespace

std::string IndexScan::Step(const std::string& from) const {
  return globals_.Order(index_.Child(from), backwards_ ? -1 : 1);
}

bool IndexScan::Has(const std::string& value) const {
  return !value.empty() && globals_.Data(index_.Child(value)) != 0;
}

bool IndexScan::Before(const std::string& a, const std::string& b) const {
  return backwards_ ? Collates(b, a) : Collates(a, b);
}

void IndexScan::All(const std::optional<std::string>& from, const Visit& visit) const {
  for (std::string v = Step(from.value_or("")); !v.empty(); v = Step(v))
    if (!visit(v)) return;
}

void IndexScan::Prefixed(std::string_view prefix, const std::optional<std::string>& from,
                         const Visit& visit) const {
  if (prefix.empty()) return All(from, visit);
  auto begins = [&](const std::string& v) { return v.starts_with(prefix); };
  // Numbers collate first and in numeric order, so those beginning with the prefix are spread
  // over the whole numeric part; the strings that do are one run starting at the prefix.
  auto numbers = [&]() {
    if (!CouldPrefixNumber(prefix)) return true;
    std::string start = from && store::IsCanonicNumber(*from) ? *from : "";
    if (backwards_ && start.empty()) {
      // Walk back from the first string, past the strings, into the numbers.
      start = Step(" ");
      while (!start.empty() && !store::IsCanonicNumber(start)) start = Step(start);
      if (start.empty()) return true;
      if (begins(start) && !visit(start)) return false;
    }
    for (std::string v = Step(start); !v.empty() && store::IsCanonicNumber(v); v = Step(v))
      if (begins(v) && !visit(v)) return false;
    return true;
  };
  auto strings = [&]() {
    std::string v;
    bool from_string = from && !store::IsCanonicNumber(*from);
    if (from_string && begins(*from)) {
      v = Step(*from);
    } else if (from_string && !Before(*from, std::string(prefix))) {
      return true;  // "from" lies past the whole run
    } else if (!backwards_) {
      v = Has(std::string(prefix)) ? std::string(prefix) : Step(std::string(prefix));
    } else {
      v = Step(PastPrefix(prefix));
    }
    for (; !v.empty() && !store::IsCanonicNumber(v) && begins(v); v = Step(v))
      if (!visit(v)) return false;
    return true;
  };
  // A "from" value in one part means the walk has already left the part before it.
  bool from_number = from && store::IsCanonicNumber(*from);
  bool from_string = from && !from_number;
  if (backwards_) {
    if (from_number || strings()) numbers();
  } else if (from_string || numbers()) {
    strings();
  }
}

void IndexScan::Listed(std::vector<std::string> values, const std::optional<std::string>& from,
                       const Visit& visit) const {
  std::sort(values.begin(), values.end(),
            [&](const std::string& a, const std::string& b) { return Before(a, b); });
  values.erase(std::unique(values.begin(), values.end()), values.end());
  for (const std::string& v : values) {
    if (from && !Before(*from, v)) continue;
    if (Has(v) && !visit(v)) return;
  }
}

void IndexScan::Entries(const std::string& value, const std::optional<std::string>& after,
                        const Visit& visit) const {
  globals_.Siblings(index_.Child(value).Child(after.value_or("")), backwards_ ? -1 : 1, visit);
}

void EntryNumbers(store::GlobalReader& globals, const store::GlobalRef& root, bool backwards,
                  const std::optional<std::string>& from, const Visit& visit) {
  int direction = backwards ? -1 : 1;
  std::string v = from.value_or("");
  if (backwards && v.empty()) {
    // The entries are the numbers; the index names that follow them are strings, which begin
    // with a space or a later character but for oddities, which the walk steps over.
    for (v = globals.Order(root.Child(" "), -1); !v.empty() && !store::IsCanonicNumber(v);)
      v = globals.Order(root.Child(v), -1);
    if (v.empty()) return;
    if (IsEntryNumber(v) && !visit(v)) return;
  }
  for (v = globals.Order(root.Child(v), direction); !v.empty() && store::IsCanonicNumber(v);
       v = globals.Order(root.Child(v), direction))
    if (IsEntryNumber(v) && !visit(v)) return;
}

}  // namespace zepa::dd
