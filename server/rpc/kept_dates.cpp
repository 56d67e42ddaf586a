/*
 * Turns a keeping period into a cutoff day and compares dates with it as plain integers, which
 * works because seven-digit internal dates sort in calendar order.
 */
#include "server/rpc/kept_dates.h"

#include <charconv>
#include <string>

#include "server/dd/fm_date.h"

namespace zepa::rpc {

long CutoffDay(std::chrono::days keep) {
  // The period is capped at 2^20 days before the cast, so a huge one cannot overflow int.
  return std::stol(dd::InternalDate(
      dd::AddDays(dd::ClockNow(false), -static_cast<int>(std::min<long>(keep.count(), 1L << 20)))));
}

bool Before(std::string_view internal_date, long cutoff) {
  std::string_view day = internal_date.substr(0, internal_date.find('.'));
  long value = 0;
  auto [end, ec] = std::from_chars(day.data(), day.data() + day.size(), value);
  // "3240110.0930" is compared as 3240110; a day part that is not exactly seven characters, all
  // read as a number, gives false.
  return ec == std::errc() && end == day.data() + day.size() && day.size() == 7 && value < cutoff;
}

}  // namespace zepa::rpc
