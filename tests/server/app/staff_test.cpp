// "SC STAFF LOOKUP": the people of the person file by name and user class.
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

class StaffTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>();
    s_ = std::make_unique<AppSession>(*server_, "ZEPA,ADMIN");
  }
  static void TearDownTestSuite() {
    // The session was built on the server, so it is released first.
    s_.reset();
    server_.reset();
  }
  // Keeps only the sixth piece of each line, the name, and leaves "[Data]" whole. An "[Errors]"
  // line has no sixth piece, so it cannot pass for an empty list.
  static Lines Names(std::initializer_list<std::pair<std::string, std::string>> values) {
    Lines lines = s_->Lines("SC STAFF LOOKUP", {Named(values)});
    Lines out;
    for (const std::string& l : lines) out.push_back(l == "[Data]" ? l : Piece(l, "^", 6));
    return out;
  }
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> s_;
};

TEST_F(StaffTest, FindsPeopleByTheStartOfTheNameAndTheirUserClass) {
  EXPECT_EQ(Names({{"USRCOK", "0"}, {"VALUE", "GR"}, {"PC", "1"}}),
            (Lines{"[Data]", "GRAY,LEO", "GREEN,ALICE"}));
  // The start of the name matches in either case, and "zepa,c" is long enough to leave out
  // ZEPA,ADMIN.
  EXPECT_EQ(Names({{"USRCOK", "0"}, {"VALUE", "zepa,c"}, {"PC", ""}}),
            (Lines{"[Data]", "ZEPA,CLERK"}));
  // PHYSICIAN is user class 1: GREEN,ALICE and BLACK,IRIS.
  EXPECT_EQ(Names({{"USRCOK", "1"}, {"USRCLASS", "1"}, {"VALUE", "B"}, {"PC", "1"}}),
            (Lines{"[Data]", "BLACK,IRIS"}));
  // Without VALUE the whole class is listed, in name order.
  EXPECT_EQ(Names({{"USRCOK", "1"}, {"USRCLASS", "1"}, {"PC", "1"}}),
            (Lines{"[Data]", "BLACK,IRIS", "GREEN,ALICE"}));
  // The class is looked at only when the check is asked for.
  EXPECT_EQ(Names({{"USRCOK", "0"}, {"USRCLASS", "1"}, {"VALUE", "BR"}, {"PC", ""}}),
            (Lines{"[Data]", "BROWN,OMAR"}));
  // Finding nobody is no error: the "[Data]" line comes alone.
  EXPECT_EQ(Names({{"USRCOK", "0"}, {"VALUE", "QQQ"}, {"PC", ""}}), Lines{"[Data]"});
}

TEST_F(StaffTest, TheLinesCarryNumberClassServiceAndTitle) {
  Lines lines =
      s_->Lines("SC STAFF LOOKUP",
                {Named({{"USRCOK", "1"}, {"USRCLASS", "1"}, {"VALUE", "GREEN"}, {"PC", "1"}})});
  // Stops the test here, since lines[1] does not exist when nobody is found.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Piece(lines[1], "^", 1), "5");
  EXPECT_EQ(Piece(lines[1], "^", 2), "AG");
  EXPECT_EQ(Piece(lines[1], "^", 4), "PHYSICIAN");
  EXPECT_EQ(Piece(lines[1], "^", 7), "PRIMARY CARE");
  EXPECT_EQ(Piece(lines[1], "^", 8), "Physician");
}

TEST_F(StaffTest, AScreenNarrowsTheListAndABadOneIsAnError) {
  // The screen is M code run against each candidate: piece 1 of its zero node, the name, must
  // contain LEO. GREEN,ALICE matches the "G" but is dropped by it.
  EXPECT_EQ(
      Names({{"USRCOK", "0"}, {"VALUE", "G"}, {"SCREEN", "IF $P(^(0),U,1)[\"LEO\""}, {"PC", ""}}),
      (Lines{"[Data]", "GRAY,LEO"}));
  // K is the M command that deletes, not a condition, so the call must answer with errors and no
  // list.
  Lines bad =
      s_->Lines("SC STAFF LOOKUP",
                {Named({{"USRCOK", "0"}, {"VALUE", "G"}, {"SCREEN", "K ^QZ"}, {"PC", ""}})});
  EXPECT_EQ(bad.at(0), "[Errors]");
}

}  // namespace
}  // namespace zepa::test
