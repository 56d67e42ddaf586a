// Every screen the client sends, run over a small fixture as a lister would.
#include <gtest/gtest.h>

#include "tests/server/mexpr/fixture.h"

namespace zepa::mexpr {
namespace {

using List = std::vector<std::string>;

// Passing gets the screen and the global root, and its whole list is compared, so a missing entry,
// an extra one or another order fails the case.
TEST_F(MexprTest, ClientScreensSelectTheRightEntries) {
  struct Case {
    // M gives its binary operators no precedence and works from left to right, so the second
    // comparison needs its parentheses: A=7!B=2 would mean ((A=7)!B)=2, which is false whatever A
    // and B hold.
    const char* screen;
    const char* root;
    // Entries come in numeric order: "12", "13", "123", where text order would put "123" second. A
    // leading "!" marks an entry whose screen read an undefined node; with $G around the reference
    // the same entry simply does not pass.
    List passing;
  } cases[] = {
      {"I Y=123", "^SCTM(404.51,", {"123"}},
      {"IF $$ACTHISTB^SCAPMCU1(404.58,Y)", "^SCTM(404.51,", {"12", "123"}},
      {"IF $P(^(0),U,2)=12,+$$ACTTP^SCMCTPU(Y)=1", "^SCTM(404.57,", {"30"}},
      {"IF $P(^(0),U,2)=12", "^SCTM(404.57,", {"30", "32"}},
      {"IF $P(^(0),U,2)=\"12\",+$$ACTTP^SCMCTPU(Y)=1,+$$OKPREC5^SCMCLK(Y)=1",
       "^SCTM(404.57,",
       {"30"}},
      {"IF $P(^(0),U,2)=12,+$$ACTTP^SCMCTPU(Y)=1,$$OKPREC4^SCMCLK(Y)=1,$$OKPREC1^SCMCLK(Y,DT)=1",
       "^SCTM(404.57,",
       {"30"}},
      {"IF +$$ACTTP^SCMCTPU(Y)=1", "^SCTM(404.57,", {"30", "31"}},
      {"I $$OKPREC^SCMCLK(30,Y,DT)", "^SCTM(404.57,", {"31", "32"}},
      {"IF $$RSNDICS^SCAPMCU1(\"ZM1\")", "^SD(403.44,", {"1"}},
      {"IF $$RSNDICS^SCAPMCU1(\"ZM3\")", "^SD(403.44,", {"2"}},
      {"IF $P(^(0),U,1)=\"12\"", "^SCTM(404.58,", {"5"}},
      {"IF $P(^(0),U,3)=\"C\"", "^SC(", {"1", "!4"}},  // ^SC(4,0) is undefined
      {"IF $P(^(0),U,3)[\"C\"", "^SC(", {"1", "3", "!4"}},
      {"IF $P($G(^(0)),U,3)=\"C\"", "^SC(", {"1"}},
      {"IF +$P($G(^(0)),U,3)=0!(+$P($G(^(0)),U,3)>DT)", "^DIC(40.7,", {"1", "3", "4"}},
      {"IF $$OKACPTTM^SCMCTMU2(5,Y,,1)", "^SCTM(404.51,", {"12", "123"}},
      {"IF $$OKACPTTM^SCMCTMU2(5,Y,,0)", "^SCTM(404.51,", {"12", "13", "123"}},
      {"I $P(^(0),U,2)=\"\"", "^DPT(5,\"DE\",", {"1"}},
      {"IF $P(^(0),U,2)=7", "^SCRP(404.95,", {"1"}},
      {"IF $P(^(0),U,2)=7!($P(^(0),U,3)=2)", "^SCRP(404.95,", {"1", "2"}},
      {"IF $P($G(^(1)),U)'[\"SLAVE\" N SCX S SCX=$P($G(^%ZIS(2,+$G(^(\"SUBTYPE\")),0)),U) "
       "IF ($E(SCX,1,2)=\"P-\")!($E(SCX,1,3)=\"PK-\")",
       "^%ZIS(1,",
       {"1", "4"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Passing(c.screen, c.root), c.passing) << c.screen;
  EXPECT_EQ(omitted_date_, std::nullopt);  // ",," reached the function as an omitted argument
}

TEST_F(MexprTest, ScreenRunsItsCommandsInOrder) {
  struct Case {
    // A comma in IF means "and", while SET takes its assignments from left to right: X=5 and then
    // Z=X+1 gives 6. Text counts as the number it starts with, so "1ABC" is 1 and true, "ABC" is 0
    // and false.
    const char* screen;
    bool passes;
  } cases[] = {
      {"I 1", true},
      {"IF 1,0", false},
      {"IF 1 IF 0", false},
      {"IF 0 S X=1", false},
      {"S X=5 IF X=5", true},
      {"S X=5,Z=X+1 IF Z=6", true},
      {"S X=1 N X IF '$D(X)", true},
      {"S X=\"\"", true},  // no IF: $TEST stays true
      {"IF \"1ABC\"", true},
      {"IF \"ABC\"", false},
      {"if 1  s x=2  i x=2", true},
  };
  for (const auto& c : cases) {
    Screen s = Screen::Parse(c.screen, functions_);
    EXPECT_EQ(s.Passes(globals_, Env()), c.passes) << c.screen;
  }
  // Locals do not carry over from one entry to the next.
  Screen fresh = Screen::Parse("IF '$D(X) S X=1", functions_);
  EXPECT_TRUE(fresh.Passes(globals_, Env()));
  // This second run is the real check: had X=1 survived the first one, '$D(X) would now be false.
  EXPECT_TRUE(fresh.Passes(globals_, Env()));
}

TEST_F(MexprTest, ScreenStopsAtTheFirstFalseCondition) {
  Screen s = Screen::Parse("IF 0,$$ACTTP^SCMCTPU(Y) IF $$ACTTP^SCMCTPU(Y)", functions_);
  EXPECT_FALSE(s.Passes(globals_, Env()));
  // The result alone would also be false if both calls had been made and ignored. A count of 0
  // needs two skips: the rest of the list after the 0, and the later IF command.
  EXPECT_EQ(calls_, 0);
}

}  // namespace
}  // namespace zepa::mexpr
