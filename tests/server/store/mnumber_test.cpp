/*
 * Checks how text becomes a number and how a number becomes text again. Any text has a numeric
 * value, taken from its leading part, and results are printed in one canonic form: no plus sign,
 * exponent, leading zero or trailing fraction zero, and at most eighteen significant digits.
 * Values too large throw NumericOverflow, while values too small become 0.
 */
#include "server/store/mnumber.h"

#include <gtest/gtest.h>

namespace zepa::store {
namespace {

TEST(NumberTest, NumericInterpretationTakesTheLeadingNumber) {
  // Leading signs combine, so +-+3 has one minus and gives -3, while --5 gives 5. Only a capital E
  // followed by digits is an exponent, and a leading space already ends the number. The
  // thirty-digit case is rounded at the eighteenth digit, 8 followed by 9, which gives 9 and then
  // twelve zeros.
  struct Case {
    const char* text;
    const char* canonic;
  } cases[] = {
      {"", "0"},
      {"ABC", "0"},
      {"12ABC", "12"},
      {" 1", "0"},
      {"+-+3", "-3"},
      {"--5", "5"},
      {"1.50", "1.5"},
      {".5X", ".5"},
      {"0.5", ".5"},
      {"-0", "0"},
      {"-.0", "0"},
      {"00012", "12"},
      {"1E3", "1000"},
      {"1E", "1"},
      {"1e3", "1"},
      {"2.5E-1", ".25"},
      {"1E-50", "0"},
      {"-12.340", "-12.34"},
      {"1.", "1"},
      {".", "0"},
      {"3240101.1200", "3240101.12"},
      {"123456789012345678", "123456789012345678"},
      {"1.E3", "1000"},
      {"123456789012345678901234567890", "123456789012345679000000000000"},
      {"0000000000000000000000000000000000000000000000000000000000000.5", ".5"},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicNumber(c.text), c.canonic) << c.text;
}

TEST(NumberTest, ArithmeticIsDecimalToEighteenDigits) {
  // Rounding to eighteen digits on output hides the binary error of .1 and .2.
  EXPECT_EQ(FormatNumber(NumericValue(".1") + NumericValue(".2")), ".3");
  EXPECT_EQ(FormatNumber(NumericValue("1") / NumericValue("3")), ".333333333333333333");
  EXPECT_EQ(FormatNumber(NumericValue("2") / NumericValue("3")), ".666666666666666667");
  EXPECT_EQ(FormatNumber(NumericValue("404.58") * 100), "40458");
  EXPECT_EQ(FormatNumber(1e46L), "10000000000000000000000000000000000000000000000");
  EXPECT_THROW(FormatNumber(1e47L), NumericOverflow);
  EXPECT_THROW(CanonicNumber("1E999999999"), NumericOverflow);
  EXPECT_THROW(CanonicNumber(std::string(1000, '9')), NumericOverflow);
  EXPECT_EQ(CanonicNumber("." + std::string(1000, '0') + "1"), "0");
  // Forty ones shifted by thirty places leave ten digits before the point, so eight remain after
  // it.
  EXPECT_EQ(CanonicNumber("-" + std::string(40, '1') + "E-30"), "-1111111111.11111111");
}

TEST(NumberTest, IntegerValueTruncatesAndClamps) {
  EXPECT_EQ(IntegerValue("3.9"), 3);
  EXPECT_EQ(IntegerValue("-3.9"), -3);
  EXPECT_EQ(IntegerValue("X"), 0);
  // 1E30 is a valid number but does not fit an int64_t, so it is held at 2 to the power 62 and
  // does not throw.
  EXPECT_EQ(IntegerValue("1E30"), int64_t{1} << 62);
}

TEST(NumberTest, CanonicFormIsRecognised) {
  for (const char* yes : {"0", "1", "-1", ".5", "-.5", "404.57", "10", "123456789012345678"})
    EXPECT_TRUE(IsCanonicNumber(yes)) << yes;
  // Nineteen digits are one too many to be canonic, though the eighteen-digit number above is
  // accepted.
  for (const char* no : {"", "-", "-0", "01", "1.", "1.0", ".50", "+1", "1E3", " 1", "0.5",
                         "1234567890123456789", "1-", "A", "1.2.3"})
    EXPECT_FALSE(IsCanonicNumber(no)) << no;
}

}  // namespace
}  // namespace zepa::store
