// Which values of a one-field index a typed value stands for. Free text and numbers match by
// their stored text; a pointer by the entry number or by the name of the entry pointed to; a
// set of codes by code or by text; a date by the date it reads as. A quick match takes the
// typed value as stored text whatever the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/index_scan.h"
#include "server/dd/value_check.h"

namespace zepa::dd {

struct Matching {
  std::vector<std::string> values;    // these values, or
  std::optional<std::string> prefix;  // the values beginning with this text
};

// The values equal to `typed`.
Matching ExactMatching(const ValueContext& ctx, const Field& field, std::string_view typed,
                       bool quick);
// The values beginning with `typed` (those equal to it included).
Matching PartialMatching(const ValueContext& ctx, const Field& field, std::string_view typed,
                         bool quick);

// Walks the index values of `matching` in the scan's order, starting after `from`.
void WalkMatching(const IndexScan& scan, const Matching& matching,
                  const std::optional<std::string>& from, const Visit& visit);

}  // namespace zepa::dd
