/*
 * Checks how dates and request subscripts are read from text, without a store or a server. The
 * date tests go from internal form to external and back, and from typed text to internal form
 * against a fixed today. The request tests cover the splitting of subscripts and the lookup of
 * values by name.
 */
#include <gtest/gtest.h>

#include "server/dd/fm_date.h"
#include "server/dd/request.h"

namespace zepa::dd {
namespace {

// The first three digits are the year less 1700, so 299 is 1999. Trailing zeros of the time carry
// no meaning: ".134500" and ".1345" are both 13:45, and the shorter is written back. Hour 24 stays
// on the day that it ends.
TEST(DatesTest, InternalAndExternalForms) {
  struct Case {
    std::string internal, external, canonic;
  } cases[] = {
      {"2990101", "JAN 01, 1999", "2990101"},
      {"3010131.1345", "JAN 31, 2001 13:45", "3010131.1345"},
      {"3010131.134500", "JAN 31, 2001 13:45", "3010131.1345"},
      {"3010131.134501", "JAN 31, 2001 13:45:01", "3010131.134501"},
      {"3000229", "FEB 29, 2000", "3000229"},
      {"2991231.24", "DEC 31, 1999 24:00", "2991231.24"},
  };
  for (const Case& c : cases) {
    auto d = ParseInternalDate(c.internal);
    ASSERT_TRUE(d) << c.internal;
    EXPECT_EQ(ExternalDate(*d), c.external);
    EXPECT_EQ(InternalDate(*d), c.canonic);
  }
  // Among these, 2990230 is February 30, 1900229 falls in 1890, which was no leap year, ".1261"
  // has minute 61 and "299O101" holds a letter O.
  for (std::string bad : {"", "299010", "2990230", "2991301", "1900229", "2990101.", "2990101.2500",
                          "2990101.1261", "0990101", "299O101"})
    EXPECT_FALSE(ParseInternalDate(bad)) << bad;
}

// Today is June 15, 2025, so "T-15" is May 31 and "T+200" is January 1, 2026. A two-digit year may
// lie up to 20 years ahead: 45 becomes 2045, but 46 becomes 1946. A time is refused, not dropped,
// when with_time is false.
TEST(DatesTest, TypedDates) {
  FmDate today = *ParseInternalDate("3250615");
  struct Case {
    std::string typed;
    bool with_time;
    std::string internal;  // "" when refused
  } cases[] = {
      {"T", false, "3250615"},
      {"today", false, "3250615"},
      {"T-15", false, "3250531"},
      {"T+200", false, "3260101"},
      {"01/31/2001", false, "3010131"},
      {"1/5/01", false, "3010105"},
      {"12/31/99", false, "2991231"},
      {"6/1/45", false, "3450601"},
      {"6/1/46", false, "2460601"},
      {"1-31-2001", false, "3010131"},
      {"JAN 5, 1999", false, "2990105"},
      {"jan 5 1999", false, "2990105"},
      {"January 05, 1999", false, "2990105"},
      {"01/31/2001@13:45", true, "3010131.1345"},
      {"01/31/2001 13:45:30", true, "3010131.13453"},
      {"01/31/2001@13:45", false, ""},
      {"02/29/2001", false, ""},
      {"13/01/2001", false, ""},
      {"SOMEDAY", false, ""},
      {"01/31/2001@25:00", true, ""},
      {"NOW", false, ""},
  };
  for (const Case& c : cases) {
    auto d = ParseDateInput(c.typed, c.with_time, today);
    EXPECT_EQ(d ? InternalDate(*d) : "", c.internal) << c.typed;
  }
}

// Quotes protect commas and a doubled quote stands for one, while an unquoted number is put in its
// plain form, so "01" becomes "1".
TEST(RequestTest, SubscriptsAsTheyTravel) {
  struct Case {
    std::string text;
    std::vector<std::string> subscripts;
  } cases[] = {
      {"\"FILE\"", {"FILE"}},      {"\"FROM\",\"IEN\"", {"FROM", "IEN"}},
      {"2,1", {"2", "1"}},         {"\"IENs\",\"1\"", {"IENs", "1"}},
      {"\"A\"\"B\"", {"A\"B"}},    {"01", {"1"}},
      {"\"a,b\",3", {"a,b", "3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSubscripts(c.text), c.subscripts) << c.text;
  for (std::string bad : {"", "\"OPEN", "\"A\"B", "A,,B", "\"A\",", "1\"2"})
    EXPECT_THROW(ParseSubscripts(bad), RequestError) << bad;
}

// Names are looked up without the quotes they travel in. When a subscript is sent twice, the later
// value wins, here 44. A value sent as byte one reads as empty, which stays distinct from SCREEN,
// never sent and so nullopt.
TEST(RequestTest, EmptyListValuesArriveAsByteOne) {
  wire::Param p{.kind = wire::Kind::List,
                .value = ".DDR",
                .list = {{"\"FILE\"", "404.51"}, {"\"PART\"", "\x01"}, {"\"FILE\"", "44"}}};
  Request r(p);
  EXPECT_EQ(r.Get("PART"), "");
  EXPECT_EQ(r.Value("FILE"), "44");
  EXPECT_EQ(r.Get("SCREEN"), std::nullopt);
}

}  // namespace
}  // namespace zepa::dd
