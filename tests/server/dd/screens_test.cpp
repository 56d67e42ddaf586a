// The application functions of the client's screens, run through the lister as the windows
// send them.
#include <gtest/gtest.h>

#include "dd_fixture.h"

namespace zepa::dd::test {
namespace {

class ScreensTest : public DdTest {
 protected:
  void SetUp() override { Seed(); }
  // The entries of `file` that `screen` lets through, by entry number.
  Lines Passing(const std::string& file, const std::string& screen) {
    return Section(
        Lister({{Q("FILE"), file}, {Q("FIELDS"), "@"}, {Q("XREF"), "#"}, {Q("SCREEN"), screen}}),
        "BEGIN_IENs", "END_IENs");
  }
};

TEST_F(ScreensTest, ApplicationFunctions) {
  // Position 2 becomes inactive tomorrow, position 4 has no history, team 2 is closed to
  // patient 1 because of an open assignment.
  Put("404.59", "9", {{".01", "2"}, {".02", "3250616"}, {".03", "0"}});
  Put("404.57", "4", {{".01", "NEW ONE"}, {".02", "2"}, {".03", "2"}});
  Put("404.42", "2", {{".01", "1"}, {".02", "3250101"}, {".03", "2"}});
  Put("404.42", "3", {{".01", "2"}, {".02", "3240101"}, {".03", "1"}, {".09", "3250101"}});
  struct Case {
    std::string file, screen;
    Lines passing;
  } cases[] = {
      {"404.51", "IF $$ACTHISTB^SCAPMCU1(404.58,Y)", {"1", "2"}},
      {"404.57", "IF $P(^(0),U,2)=1,+$$ACTTP^SCMCTPU(Y)=1", {"1", "2", "3"}},
      {"403.44", "IF $$RSNDICS^SCAPMCU1(\"ZM1\")", {"1"}},
      {"403.44", "IF $$RSNDICS^SCAPMCU1(\"ZM3\")", {"2"}},
      {"404.57", "I $$OKPREC^SCMCLK(3,Y,DT)", {"1"}},
      {"404.57", "I $$OKPREC^SCMCLK(1,Y,DT)", {}},
      // A resident position needs a preceptor: 3 has one, 4 does not.
      {"404.57", "IF $$OKPREC1^SCMCLK(Y,DT)=1", {"1", "2", "3"}},
      {"404.57", "IF $$OKPREC4^SCMCLK(Y)=1", {"1", "2", "3"}},
      {"404.57", "IF +$$OKPREC5^SCMCLK(Y)=1", {"1", "2", "3"}},
      {"404.51", "IF $$OKACPTTM^SCMCTMU2(1,Y,,1)", {}},
      {"404.51", "IF $$OKACPTTM^SCMCTMU2(1,Y,,0)", {"3"}},
      {"404.51", "IF $$OKACPTTM^SCMCTMU2(2,Y,,1)", {"1", "2"}},
      {"3.5",
       "IF $P($G(^(1)),U)'[\"SLAVE\" N SCX S SCX=$P($G(^%ZIS(2,+$G(^(\"SUBTYPE\")),0)),U) "
       "IF ($E(SCX,1,2)=\"P-\")!($E(SCX,1,3)=\"PK-\")",
       {"1"}},
  };
  Put("3.2", "1", {{".01", "P-LASER"}});
  Put("3.2", "2", {{".01", "C-VT100"}});
  Put("3.5", "1", {{".01", "LASER ONE"}, {"1", "ROOM 12"}, {"3", "1"}});
  Put("3.5", "2", {{".01", "SCREEN ONE"}, {"3", "2"}});
  Put("3.5", "3", {{".01", "PRINTER SLAVE"}, {"1", "SLAVE PORT"}, {"3", "1"}});
  for (const Case& c : cases) EXPECT_EQ(Passing(c.file, c.screen), c.passing) << c.screen;
  EXPECT_EQ(Passing("404.57", "IF +$$ACTTP^SCMCTPU(Y)=1"), (Lines{"1", "2", "3"}));
  ctx().today = ParseInternalDate("3250616");
  EXPECT_EQ(Passing("404.57", "IF +$$ACTTP^SCMCTPU(Y)=1"), (Lines{"1", "3"}));
}

TEST_F(ScreensTest, BadArgumentsEndTheCallWithAnError) {
  EXPECT_EQ(ErrorNumbers(
                Lister({{Q("FILE"), "404.51"}, {Q("SCREEN"), "IF $$ACTHISTB^SCAPMCU1(404.51,Y)"}})),
            (std::vector<std::string>{"120"}));
  EXPECT_EQ(
      ErrorNumbers(Lister({{Q("FILE"), "404.51"}, {Q("SCREEN"), "IF $$ACTTP^SCMCTPU(Y,DT,1)"}})),
      (std::vector<std::string>{"120"}));
}

}  // namespace
}  // namespace zepa::dd::test
