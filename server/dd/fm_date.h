// Dates in the server's internal form CYYMMDD[.HHMMSS] (year = 1700 + 100 * C + YY), their
// external form ("JAN 05, 1999", with " 13:45" when a time is present) and the forms users
// type.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zepa::dd {

struct FmDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool has_time = false;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const FmDate&) const = default;
};

// Parses an internal date; nothing when the text is not one (a month of 13, February 30,
// a time of 25 hours, a stray character).
std::optional<FmDate> ParseInternalDate(std::string_view text);

// The canonic internal form: trailing zeros of the time are dropped ("3010131.1345").
std::string InternalDate(const FmDate& date);

// "JAN 05, 1999" or "JAN 05, 1999 13:45" (":SS" added when the seconds are not zero).
std::string ExternalDate(const FmDate& date);

// Reads a date as a user types it: "T", "TODAY", "T+3", "T-1", "NOW" (with time only),
// "mm/dd/yyyy", "mm/dd/yy", "m-d-yyyy", "JAN 5, 1999", "JAN 5 1999", optionally followed by
// "@" or a space and "hh:mm[:ss]" when a time is allowed. A two-digit year is taken as the
// nearest year no more than 20 years after today. Nothing when the text is not a date.
std::optional<FmDate> ParseDateInput(std::string_view text, bool allow_time, const FmDate& today);

// Today from the system clock (local time), with the time of day when asked.
FmDate ClockNow(bool with_time);

// The date `days` days after `date` (before it for negative days); the time is dropped.
FmDate AddDays(const FmDate& date, int days);

}  // namespace zepa::dd
