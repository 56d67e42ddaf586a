/*
 * Turns internal dates into display text and compares them as numbers; neither function reports an
 * invalid date, so callers that need a valid one check it first.
 */
#include "server/rpc/date_text.h"

#include <cstdio>

#include "server/dd/fm_date.h"
#include "server/store/mnumber.h"

namespace zepa::rpc {

std::string DateText(std::string_view internal) {
  auto d = dd::ParseInternalDate(internal);
  if (!d) return std::string(internal);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", d->month, d->day, d->year);
  return text;
}

bool Earlier(std::string_view a, std::string_view b) {
  return store::NumericValue(a) < store::NumericValue(b);
}

}  // namespace zepa::rpc
