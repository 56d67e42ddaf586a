// The dates the server's kept records are pruned by: a record is kept for a number of days and
// goes once its date (internal, with or without a time) is before the cutoff day.
#pragma once

#include <chrono>
#include <string_view>

namespace zepa::rpc {

// The internal date, as a number, of the day `keep` days before today.
long CutoffDay(std::chrono::days keep);

// Whether the internal date (time ignored) is a date before the cutoff day; false for a text
// that is not a date, which is kept.
bool Before(std::string_view internal_date, long cutoff);

}  // namespace zepa::rpc
