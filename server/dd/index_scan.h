// Walking the values of an index, root(xref, value, ien), in M collation order or backwards:
// every value, the values that begin with a text, or a given set of values; each may start
// after a "from" value. And the entries filed under one value.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/global_reader.h"
#include "server/store/global_ref.h"

namespace zepa::dd {

// Returns false to stop the walk.
using Visit = std::function<bool(const std::string& value)>;

class IndexScan {
 public:
  IndexScan(store::GlobalReader& globals, store::GlobalRef index, bool backwards)
      : globals_(globals), index_(std::move(index)), backwards_(backwards) {}

  // Every value, starting after `from` when given.
  void All(const std::optional<std::string>& from, const Visit& visit) const;
  // The values whose text begins with `prefix` (numbers among them by their canonic text).
  void Prefixed(std::string_view prefix, const std::optional<std::string>& from,
                const Visit& visit) const;
  // The values of `values` that the index holds, in walking order.
  void Listed(std::vector<std::string> values, const std::optional<std::string>& from,
              const Visit& visit) const;

  // The entry numbers filed under `value`, in walking order, starting after `after`.
  void Entries(const std::string& value, const std::optional<std::string>& after,
               const Visit& visit) const;

  // True when `a` comes before `b` in walking order.
  bool Before(const std::string& a, const std::string& b) const;

 private:
  std::string Step(const std::string& from) const;  // "" when none
  bool Has(const std::string& value) const;

  store::GlobalReader& globals_;
  store::GlobalRef index_;
  bool backwards_;
};

// The entry numbers directly under `root` (a file's entries, skipping its index subscripts), in
// order or backwards, starting after `from`.
void EntryNumbers(store::GlobalReader& globals, const store::GlobalRef& root, bool backwards,
                  const std::optional<std::string>& from, const Visit& visit);

}  // namespace zepa::dd
