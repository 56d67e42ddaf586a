/*
 * Converts dates between the internal text, the external text and what users type, with FmDate as
 * the common form. Typed text goes through ParseDateInput, which splits off the time, picks a
 * reader by the shape of the date, checks the day and only then reads the time. The parsers return
 * nothing for a bad date and do not adjust it. The formatters and AddDays check nothing, so they
 * need a date that is already valid.
 */
#include "server/dd/fm_date.h"

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>

#include "server/dd/upper.h"

namespace zepa::dd {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Century years are leap only when 400 divides them: 2000 is, 1900 is not.
bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so it must already be known to be 1 to 12.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The month is tested before DaysIn uses it as an index. The years are those whose century digit
// in the internal form is 1 to 9: 1800 gives 1 and 2699 gives 9.
bool ValidDay(const FmDate& d) {
  return d.year >= 1800 && d.year <= 2699 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysIn(d.year, d.month);
}

// Hour 24 is accepted only as 24:00:00, the end of the day.
bool ValidTime(const FmDate& d) {
  return !d.has_time ||
         (d.hour >= 0 && d.hour <= 24 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 &&
          d.second <= 59 && (d.hour < 24 || (d.minute == 0 && d.second == 0)));
}

// Empty text fails, so a missing part such as the minutes in "13:" is rejected by the same test.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Expects digits only and does not check for overflow; the callers limit the length, to five
// digits at most.
int ToInt(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Works for 0 to 99 only, as it writes exactly two digits.
std::string Two(int n) {
  return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Days since 1 Jan 1970 and back (proleptic Gregorian calendar).
int64_t DayNumber(int y, int m, int d) {
  // Years are counted from March, so that a leap day falls at the end; January and February belong
  // to the year before.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1 Jan 1970 the era is 4 and the day within it 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

FmDate FromDayNumber(int64_t z) {
  z += 719468;
  // Shifting negative values first makes the division round down, as in DayNumber.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460, the last of a leap year, gives 1459
  // / 365 = 3; a plain division would give 4.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February, and the year below goes
  // up by one for them.
  int64_t mp = (5 * doy + 2) / 153;
  FmDate out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2));
  return out;
}

// Picks the century that puts the year within 79 years before and 20 years after today. In 2024,
// 44 becomes 2044 and 45 becomes 1945.
int WidenYear(int yy, const FmDate& today) {
  int year = today.year / 100 * 100 + yy;
  if (year > today.year + 20) year -= 100;
  if (year <= today.year - 80) year += 100;
  return year;
}

// "hh:mm[:ss]" or "hhmm"; nothing when malformed.
std::optional<FmDate> ParseTime(std::string_view t, FmDate date) {
  date.has_time = true;
  size_t colon = t.find(':');
  if (colon == std::string_view::npos) {
    // Without a colon the hour needs both digits: "09" and "0930" are read, "9" is not, although
    // "9:30" is.
    if (!AllDigits(t) || (t.size() != 2 && t.size() != 4)) return std::nullopt;
    date.hour = ToInt(t.substr(0, 2));
    date.minute = t.size() == 4 ? ToInt(t.substr(2)) : 0;
  } else {
    std::string_view h = t.substr(0, colon), rest = t.substr(colon + 1);
    size_t colon2 = rest.find(':');
    std::string_view m = rest.substr(0, colon2);
    std::string_view s = colon2 == std::string_view::npos ? "" : rest.substr(colon2 + 1);
    if (!AllDigits(h) || h.size() > 2 || !AllDigits(m) || m.size() != 2) return std::nullopt;
    if (colon2 != std::string_view::npos && (!AllDigits(s) || s.size() != 2)) return std::nullopt;
    date.hour = ToInt(h);
    date.minute = ToInt(m);
    date.second = s.empty() ? 0 : ToInt(s);
  }
  if (!ValidTime(date)) return std::nullopt;
  return date;
}

std::optional<FmDate> ParseNumericDate(std::string_view s, const FmDate& today) {
  // One separator is chosen for the whole text, so a mix such as "1/5-1999" finds no second one
  // and fails.
  char sep = s.find('/') != std::string_view::npos ? '/' : '-';
  size_t a = s.find(sep);
  if (a == std::string_view::npos) return std::nullopt;
  size_t b = s.find(sep, a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  std::string_view m = s.substr(0, a), d = s.substr(a + 1, b - a - 1), y = s.substr(b + 1);
  if (!AllDigits(m) || m.size() > 2 || !AllDigits(d) || d.size() > 2 || !AllDigits(y) ||
      (y.size() != 2 && y.size() != 4))
    return std::nullopt;
  FmDate out;
  out.month = ToInt(m);
  out.day = ToInt(d);
  out.year = y.size() == 2 ? WidenYear(ToInt(y), today) : ToInt(y);
  return out;
}

std::optional<FmDate> ParseNamedDate(std::string_view s) {
  std::string text = Upper(s);
  // With commas turned into spaces, "JAN 5,1999" and "JAN 5 1999" are split alike.
  for (char& c : text)
    if (c == ',') c = ' ';
  std::string_view rest = Trim(text);
  size_t sp = rest.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  std::string_view word = rest.substr(0, sp);
  // Only the first three letters are compared, so "JANUARY" is read as "JAN".
  if (word.size() < 3) return std::nullopt;
  int month = 0;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (word.substr(0, 3) == kMonths[i]) month = static_cast<int>(i) + 1;
  if (!month) return std::nullopt;
  rest = Trim(rest.substr(sp));
  sp = rest.find(' ');
  if (sp == std::string_view::npos) return std::nullopt;
  std::string_view d = rest.substr(0, sp), y = Trim(rest.substr(sp));
  if (!AllDigits(d) || d.size() > 2 || !AllDigits(y) || y.size() != 4) return std::nullopt;
  FmDate out;
  out.month = month;
  out.day = ToInt(d);
  out.year = ToInt(y);
  return out;
}

}  // namespace

std::optional<FmDate> ParseInternalDate(std::string_view text) {
  std::string_view date = text.substr(0, text.find('.'));
  // A leading 0 would mean a year in the 1700s, which is outside the accepted range.
  if (date.size() != 7 || !AllDigits(date) || date[0] == '0') return std::nullopt;
  FmDate out;
  // For "3010131" this is 1700 + 300 + 1 = 2001.
  out.year = 1700 + 100 * (date[0] - '0') + ToInt(date.substr(1, 2));
  out.month = ToInt(date.substr(3, 2));
  out.day = ToInt(date.substr(5, 2));
  if (!ValidDay(out)) return std::nullopt;
  if (date.size() < text.size()) {
    std::string time(text.substr(8));
    if (time.empty() || time.size() > 6 || !AllDigits(time)) return std::nullopt;
    // Puts back the trailing zeros that InternalDate drops: ".1345" becomes 134500, and ".1" is
    // 10:00.
    time.resize(6, '0');
    out.has_time = true;
    out.hour = ToInt(std::string_view(time).substr(0, 2));
    out.minute = ToInt(std::string_view(time).substr(2, 2));
    out.second = ToInt(std::string_view(time).substr(4, 2));
    if (!ValidTime(out)) return std::nullopt;
  }
  return out;
}

std::string InternalDate(const FmDate& d) {
  std::string out =
      std::to_string((d.year - 1700) / 100) + Two(d.year % 100) + Two(d.month) + Two(d.day);
  // Midnight is written as a bare date, so it reads back without a time. This return also
  // guarantees a digit other than zero for the trimming loop, which would otherwise empty the
  // string.
  if (!d.has_time || (d.hour == 0 && d.minute == 0 && d.second == 0)) return out;
  std::string time = Two(d.hour) + Two(d.minute) + Two(d.second);
  while (time.back() == '0') time.pop_back();
  return out + "." + time;
}

std::string ExternalDate(const FmDate& d) {
  std::string out =
      std::string(kMonths[d.month - 1]) + " " + Two(d.day) + ", " + std::to_string(d.year);
  if (d.has_time && (d.hour || d.minute || d.second)) {
    out += " " + Two(d.hour) + ":" + Two(d.minute);
    if (d.second) out += ":" + Two(d.second);
  }
  return out;
}

std::optional<FmDate> ParseDateInput(std::string_view text, bool allow_time, const FmDate& today) {
  std::string upper = Upper(Trim(text));
  std::string_view s = upper;
  if (s.empty()) return std::nullopt;
  if (s == "NOW" || s == "N") {
    if (!allow_time) return std::nullopt;
    FmDate now = ClockNow(true);
    // The day comes from the caller's today and only the time from the system clock.
    now.year = today.year, now.month = today.month, now.day = today.day;
    return now;
  }
  // A time goes after "@", or after the last space of a numeric date.
  std::string_view date_part = s, time_part;
  size_t at = s.find('@');
  // Named dates contain spaces themselves, so the space rule applies only when there is a slash;
  // "JAN 5 1999" stays whole.
  if (at == std::string_view::npos && s.find('/') != std::string_view::npos) at = s.rfind(' ');
  if (at != std::string_view::npos) {
    date_part = Trim(s.substr(0, at));
    time_part = Trim(s.substr(at + 1));
    if (time_part.empty()) return std::nullopt;
  }
  std::optional<FmDate> date;
  if (date_part == "T" || date_part == "TODAY") {
    date = today;
    date->has_time = false;
  } else if (date_part.size() > 1 && date_part[0] == 'T' &&
             (date_part[1] == '+' || date_part[1] == '-') && AllDigits(date_part.substr(2)) &&
             date_part.size() <= 7) {
    // The length test above leaves at most five digits, which keeps the number well within an int.
    int days = ToInt(date_part.substr(2));
    date = AddDays(today, date_part[1] == '+' ? days : -days);
  } else if (!date_part.empty() && std::isdigit(static_cast<unsigned char>(date_part[0]))) {
    date = ParseNumericDate(date_part, today);
  } else {
    date = ParseNamedDate(date_part);
  }
  // One check covers each way of reading the date, including offsets: T-99999 typed in 2024 lands
  // before 1800 and is refused.
  if (!date || !ValidDay(*date)) return std::nullopt;
  if (time_part.empty()) return date;
  // A time that is not allowed fails the whole input; it is not silently dropped.
  if (!allow_time) return std::nullopt;
  return ParseTime(time_part, *date);
}

FmDate ClockNow(bool with_time) {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  FmDate out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  if (with_time) {
    out.has_time = true;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
  }
  return out;
}

FmDate AddDays(const FmDate& date, int days) {
  // Going through the day count carries over months and leap years: 31 Jan 2001 plus 1 is 1 Feb
  // 2001.
  return FromDayNumber(DayNumber(date.year, date.month, date.day) + days);
}

}  // namespace zepa::dd
