// The team auto-links, the direct primary care FTEE lists and the site's parameter entry on the
// fixture site (see server/seed/fixture.cpp).
#include <ctime>
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

class SetupLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServerProcess>();
    s_ = std::make_unique<AppSession>(*server_, "ZEPA,ADMIN");
  }
  Lines Links(const std::string& team) {
    return s_->Lines("SCTM AUTOLINK GETRECORD", {Literal(team)});
  }
  std::string SetLinks(const std::string& team, wire::Param list) {
    return s_->First("SCTM AUTOLINK SETRECORD", {Literal(team), std::move(list)});
  }
  static wire::Param List(std::vector<std::pair<std::string, std::string>> entries) {
    return {wire::Kind::List, "", std::move(entries)};
  }
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<AppSession> s_;
};

TEST_F(SetupLinksTest, AutoLinksAreReplacedWholeAndListedByEntry) {
  EXPECT_EQ(Links("1"), (Lines{"RED TEAM", "ACUTE CARE^WARD^1", "GREEN,ALICE^PRACTITIONER^5",
                               "RED CLINIC^CLINIC^1"}));
  EXPECT_EQ(s_->Lines("SCTM AUTOLINK GETLINK", {Literal("WARD"), Literal("1")}), Lines{"RED TEAM"});
  EXPECT_TRUE(s_->Lines("SCTM AUTOLINK GETLINK", {Literal("WARD"), Literal("2")}).empty());
  EXPECT_TRUE(Links("99").empty());

  // Quoted and bare numbers are the same subscripts, in number order; a link sent twice is kept
  // once; the name sent is not what is shown.
  EXPECT_EQ(
      SetLinks("4",
               List({{"\"2\"", "X^ROOM^2"}, {"1", "ANNEX^WARD^2"}, {"\"10\"", "ANNEX^WARD^2"}})),
      "1");
  EXPECT_EQ(Links("4"), (Lines{"EMPTY TEAM", "ANNEX^WARD^2", "A-101-2^ROOM^2"}));
  EXPECT_EQ(s_->Lines("SCTM AUTOLINK GETLINK", {Literal("WARD"), Literal("2")}),
            Lines{"EMPTY TEAM"});
  // No list at all: the team keeps no link.
  EXPECT_EQ(s_->First("SCTM AUTOLINK SETRECORD", {Literal("4")}), "1");
  EXPECT_EQ(Links("4"), Lines{"EMPTY TEAM"});
}

TEST_F(SetupLinksTest, AutoLinksThatNameNoEntryChangeNothing) {
  struct Case {
    std::string team, line, why;
  } cases[] = {
      {"1", "X^DOOR^1", "0^Line 2: DOOR is not a link type."},
      {"1", "X^WARD^9", "0^Line 2: there is no WARD 9."},
      {"1", "X^CLINIC^", "0^Line 2: there is no CLINIC ."},
      {"99", "ANNEX^WARD^2", "0^There is no team 99."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SetLinks(c.team, List({{"1", "ANNEX^WARD^2"}, {"2", c.line}})), c.why) << c.line;
  EXPECT_EQ(Links("1").size(), 4u);
}

TEST_F(SetupLinksTest, FteeListsTheHeldPrimaryCarePositionsAndFilesEveryRowOrNone) {
  Lines rows = s_->Lines("SC FTEE BUILD LIST", {Literal("1")});
  ASSERT_EQ(rows.size(), 3u);  // RED VACANT has nobody, RED NURSE is not a primary care one
  EXPECT_EQ(Piece(rows[0], "^", 2), "RED TEAM");
  EXPECT_EQ(rows[1].substr(rows[1].find('^') + 1, 27), "RED PHYSICIAN^GREEN,ALICE^1");
  EXPECT_EQ(rows[2].substr(rows[2].find('^') + 1, 24), "RED RESIDENT^GRAY,LEO^.5");
  EXPECT_EQ(s_->Lines("SC FTEE BUILD LIST", {Literal("4")}).size(), 1u);

  auto file = [&](const std::string& first, const std::string& second) {
    return s_->First(
        "SC FTEE FILE LIST",
        {Named({{"0", "<RESULTS>"}, {"1", rows[1] + "^" + first}, {"2", rows[2] + "^" + second}})});
  };
  // A refused row names itself, and the rows before it are not filed either.
  EXPECT_TRUE(file("0.50", "1.50").starts_with("Row 2 (RED RESIDENT): ")) << file("0.50", "1.50");
  EXPECT_EQ(Piece(s_->Lines("SC FTEE BUILD LIST", {Literal("1")})[1], "^", 4), "1");
  EXPECT_EQ(file("0.50", ""), "1");
  Lines after = s_->Lines("SC FTEE BUILD LIST", {Literal("1")});
  EXPECT_EQ(Piece(after[1], "^", 4), ".5");
  EXPECT_EQ(Piece(after[2], "^", 4), "");
  EXPECT_EQ(s_->First("SCMC GET PARAMETER IEN"), "1");
}

// A position inactive from today on is left out, although GREEN,ALICE still holds it.
TEST_F(SetupLinksTest, FteeLeavesOutAPositionInactiveToday) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string today = std::to_string((local.tm_year + 1900 - 1700) * 10000 +
                                           (local.tm_mon + 1) * 100 + local.tm_mday);
  wire::Param off{
      wire::Kind::List,
      "",
      {{"1", "404.59^.01^+1,^1"}, {"2", "404.59^.02^+1,^" + today}, {"3", "404.59^.03^+1,^0"}}};
  ASSERT_EQ(s_->Lines("DDR FILER", {Literal("ADD"), off, Literal("")}).at(0), "[Data]");
  Lines rows = s_->Lines("SC FTEE BUILD LIST", {Literal("1")});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].substr(rows[1].find('^') + 1, 24), "RED RESIDENT^GRAY,LEO^.5");
}

}  // namespace
}  // namespace zepa::test
