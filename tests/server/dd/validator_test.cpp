/*
 * Sends single field values to the validator and checks the reply for accepted and refused input.
 * An accepted value gives [Data], the internal form and the external form; a refused one gives
 * [Data], a caret and an error block. The tables run through names, numbers, sets, pointers and
 * dates against the seeded store, so their entry numbers and duplicate names depend on Seed.
 * Nothing is filed between rows, which lets them stand in any order.
 */
#include <gtest/gtest.h>

#include "dd_fixture.h"

namespace zepa::dd::test {
namespace {

class ValidatorTest : public DdTest {
 protected:
  void SetUp() override { Seed(); }
  Lines Validate(const std::string& file, const std::string& iens, const std::string& field,
                 const std::string& value) {
    return Validator(
        {{Q("FILE"), file}, {Q("IENS"), iens}, {Q("FIELD"), field}, {Q("VALUE"), value}});
  }
};

TEST_F(ValidatorTest, AcceptedValuesGiveBothForms) {
  // Internal dates count years from 1700: 01/31/2001 is 301 followed by 0131, and a time goes
  // after a point, as in 3250615.1345. T+1 gives June 16, 2025, so the context's today must be
  // June 15. A backquote picks a pointer by entry number, and "@" asks for deletion, with an empty
  // external form. The last row resubmits entry 1's own name, which isn't a duplicate of itself.
  struct Case {
    std::string file, iens, field, value, internal, external;
  } cases[] = {
      {"404.51", "+1", ".01", "DELTA TEAM", "DELTA TEAM", "DELTA TEAM"},
      {"404.51", "1,", ".02", "555-0123", "555-0123", "555-0123"},
      {"404.51", "1,", ".08", "1200", "1200", "1200"},
      {"404.51", "1,", ".05", "YES", "1", "YES"},
      {"404.51", "1,", ".05", "n", "0", "NO"},
      {"404.51", "1,", ".03", "SPEC", "2", "SPECIALTY"},
      {"404.51", "1,", ".03", "primary care", "1", "PRIMARY CARE"},
      {"404.51", "1,", ".03", "`2", "2", "SPECIALTY"},
      {"404.58", "1,", ".02", "01/31/2001", "3010131", "JAN 31, 2001"},
      {"404.58", "1,", ".02", "12/31/99", "2991231", "DEC 31, 1999"},
      {"404.58", "1,", ".02", "T+1", "3250616", "JUN 16, 2025"},
      {"404.58", "1,", ".02", "jan 5, 1999", "2990105", "JAN 05, 1999"},
      {"404.42", "1,", ".12", "06/15/2025@13:45", "3250615.1345", "JUN 15, 2025 13:45"},
      {"404.52", "1,", ".09", ".5", ".5", ".5"},
      {"404.57", "2,", ".01", "NURSE TWO", "NURSE TWO", "NURSE TWO"},
      {"404.51", "1,", ".04", "@", "@", ""},
      {"404.51", "1,", ".01", "ALPHA TEAM", "ALPHA TEAM", "ALPHA TEAM"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Validate(c.file, c.iens, c.field, c.value), (Lines{"[Data]", c.internal, c.external}))
        << c.file << " " << c.field << " " << c.value;
}

TEST_F(ValidatorTest, RefusedValuesGiveACaretAndTheErrors) {
  // Several rows mirror accepted ones: ALPHA TEAM is a duplicate (740) for a new entry or for
  // entry 2, though entry 1 may keep it. A time is refused on 404.58 .02 but accepted on 404.42
  // .12, and .125 fails where .5 passes. Deleting the .01 gives 712 rather than 701.
  struct Case {
    std::string file, iens, field, value, error;
  } cases[] = {
      {"404.51", "+1", ".01", "AB", "701"},
      {"404.51", "+1", ".01", "1234", "701"},
      {"404.51", "+1", ".01", "-DASH TEAM", "701"},
      {"404.51", "+1", ".01", "A^B TEAM", "701"},
      {"404.51", "+1", ".01", std::string(31, 'X'), "701"},
      {"404.51", "1,", ".08", "1,200", "701"},
      {"404.51", "1,", ".08", "100000", "701"},
      {"404.51", "1,", ".08", "2.5", "701"},
      {"404.52", "1,", ".09", "1.5", "701"},
      {"404.52", "1,", ".09", ".125", "701"},
      {"404.51", "1,", ".05", "MAYBE", "701"},
      {"404.51", "1,", ".03", "NOTHING LIKE IT", "701"},
      {"404.58", "1,", ".02", "02/30/2001", "701"},
      {"404.58", "1,", ".02", "06/15/2025@13:45", "701"},
      {"404.51", "1,", ".01", "@", "712"},
      {"404.57", "2,", ".01", "DOCTOR ONE", "740"},
      {"404.51", "+1", ".01", "ALPHA TEAM", "740"},
      {"404.51", "2,", ".01", "ALPHA TEAM", "740"},
      {"404.51", "1,", "201", "5", "520"},
      {"404.51", "1,", ".77", "5", "501"},
      {"404.51", "9,", ".02", "555-0123", "601"},
      {"404.51", "x,", ".02", "555-0123", "202"},
  };
  for (const Case& c : cases) {
    Lines result = Validate(c.file, c.iens, c.field, c.value);
    // The lines below index the reply, so a short one has to stop the test first.
    ASSERT_GE(result.size(), 3u) << c.value;
    EXPECT_EQ(result[0], "[Data]") << c.value;
    EXPECT_EQ(result[1], "^") << c.value;
    // Comparing the whole list also catches a second, unwanted error.
    EXPECT_EQ(ErrorNumbers(result), (std::vector<std::string>{c.error})) << c.value;
  }
}

TEST_F(ValidatorTest, ErrorBlockCarriesWhereAndWhy) {
  Lines result = Validate("404.51", "1,", ".05", "MAYBE");
  // In the header, 701 is followed by 2, then file, entry and field, then 3. Those counts match
  // the two lines of text and the three parameter lines below it.
  EXPECT_EQ(result, (Lines{"[Data]", "^", "[BEGIN_diERRORS]", "701^2^404.51^1,^.05^3",
                           "FILE^404.51", "IENS^1,", "FIELD^.05",
                           "The value 'MAYBE' for field PRIMARY CARE TEAM is not valid.",
                           "Choose one of: 1, 0.", "[END_diERRORS]"}));
}

}  // namespace
}  // namespace zepa::dd::test
