// A patient's team and position assignments and a position's holder, as the assignment
// windows read their pieces.
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

class ListsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>();
    s_ = std::make_unique<AppSession>(*server_, "ZEPA,CLERK");
  }
  static void TearDownTestSuite() {
    s_.reset();
    server_.reset();
  }
  static std::vector<std::string> Call(
      const char* procedure, std::initializer_list<std::pair<std::string, std::string>> v) {
    return s_->Lines(procedure, {Named(v)});
  }
  static std::vector<std::string> Column(const std::vector<std::string>& lines, int piece) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(Piece(l, "^", piece));
    return out;
  }
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> s_;
};

using Lines = std::vector<std::string>;

TEST_F(ListsTest, TeamListHoldsTheCurrentAssignmentsOrAllOfThemForAllDates) {
  // JONES,MARY [11]: GOLD TEAM from 03/01/2021 to 06/30/2022 (not primary care), RED TEAM since.
  Lines current =
      Call("SC TEAM LIST", {{"DFN", "11"}, {"BEGIN", "\"\""}, {"END", "\"\""}, {"PURP", "\"\""}});
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(Column(current, 1), Lines{"1"});
  EXPECT_EQ(Column(current, 2), Lines{"RED TEAM"});
  EXPECT_EQ(Piece(current[0], "^", 4), "3210301");
  EXPECT_EQ(Piece(current[0], "^", 5), "");
  EXPECT_EQ(Piece(current[0], "^", 8), "1");

  Lines all =
      Call("SC TEAM LIST", {{"DFN", "11"}, {"BEGIN", "2900101"}, {"END", "3991231"}, {"PURP", ""}});
  EXPECT_EQ(Column(all, 2), (Lines{"GOLD TEAM", "RED TEAM"}));
  EXPECT_EQ(Column(all, 5), (Lines{"3220630", ""}));
  EXPECT_EQ(Column(all, 8), (Lines{"0", "1"}));
  std::string assignment = Piece(all[1], "^", 3);
  EXPECT_EQ(assignment, Piece(current[0], "^", 3));

  // A period overlapping only the GOLD TEAM years, and a purpose.
  EXPECT_EQ(Column(Call("SC TEAM LIST",
                        {{"DFN", "11"}, {"BEGIN", "3200101"}, {"END", "3210201"}, {"PURP", ""}}),
                   2),
            Lines{});
  std::string specialty = Piece(all[0], "^", 6);
  EXPECT_EQ(
      Column(Call("SC TEAM LIST",
                  {{"DFN", "11"}, {"BEGIN", "2900101"}, {"END", "3991231"}, {"PURP", specialty}}),
             2),
      Lines{"GOLD TEAM"});
  // A patient discharged from every team and one without any.
  EXPECT_EQ(Call("SC TEAM LIST", {{"DFN", "10"}, {"BEGIN", ""}, {"END", ""}, {"PURP", ""}}),
            Lines{});
  EXPECT_EQ(
      Call("SC TEAM LIST", {{"DFN", "5"}, {"BEGIN", "2900101"}, {"END", "3991231"}, {"PURP", ""}}),
      Lines{});
}

TEST_F(ListsTest, PositionListsNameTheHoldersAndThePreceptor) {
  // BAKER,THOMAS [2] on RED TEAM: RED NURSE (WHITE,NINA) and RED RESIDENT (GRAY,LEO, precepted
  // by RED PHYSICIAN, whose holder is GREEN,ALICE) with the primary-care role.
  std::string assignment = Piece(
      Call("SC TEAM LIST", {{"DFN", "2"}, {"BEGIN", ""}, {"END", ""}, {"PURP", ""}}).at(0), "^", 3);
  Lines positions = Call("SCMC POSITION ASSIGN LIST", {{"DFN", "2"}, {"TEAMASSIGN", assignment}});
  EXPECT_EQ(Column(positions, 4), (Lines{"RED NURSE", "RED RESIDENT"}));
  EXPECT_EQ(Column(positions, 8), (Lines{"WHITE,NINA", "GRAY,LEO"}));
  EXPECT_EQ(Column(positions, 10), (Lines{"", "GREEN,ALICE"}));
  EXPECT_EQ(Column(positions, 6), (Lines{"REGISTERED NURSE", "RESIDENT"}));
  EXPECT_EQ(Column(positions, 11), (Lines{"0", "1"}));
  // Another patient's team assignment lists nothing.
  EXPECT_EQ(Call("SCMC POSITION ASSIGN LIST", {{"DFN", "1"}, {"TEAMASSIGN", assignment}}), Lines{});

  Lines active = Call("SC ACTIVE POSITION ASSIGNMENTS",
                      {{"DFN", "2"}, {"BEGIN", ""}, {"END", ""}, {"TEAM", "1"}});
  EXPECT_EQ(Column(active, 2), (Lines{"RED NURSE", "RED RESIDENT"}));
  EXPECT_EQ(Column(active, 5), (Lines{"WHITE,NINA", "GRAY,LEO"}));
  EXPECT_EQ(Call("SC ACTIVE POSITION ASSIGNMENTS",
                 {{"DFN", "2"}, {"BEGIN", ""}, {"END", ""}, {"TEAM", "2"}}),
            Lines{});
}

TEST_F(ListsTest, PositionHolderGivesTheStaffMemberAndThePreceptor) {
  std::string resident = s_->First("SC PRTP", {Named({{"IEN", "3"}})});
  EXPECT_EQ(Piece(resident, "^", 1), "8");
  EXPECT_EQ(Piece(resident, "^", 2), "GRAY,LEO");
  EXPECT_EQ(Piece(resident, "^", 12), "1");
  EXPECT_EQ(Piece(resident, "^", 13), "RED PHYSICIAN");
  std::string physician = s_->First("SC PRTP", {Named({{"IEN", "1"}})});
  EXPECT_EQ(Piece(physician, "^", 2), "GREEN,ALICE");
  EXPECT_EQ(Piece(physician, "^", 12), "");
  EXPECT_EQ(s_->First("SC PRTP", {Named({{"IEN", "4"}})}), "0");  // RED VACANT
  // Before GRAY,LEO's assignment on 07/01/2020 the resident position had nobody.
  EXPECT_EQ(s_->First("SC PRTP", {Named({{"IEN", "3"}, {"END", "3200601"}})}), "0");
  EXPECT_EQ(s_->First("SC PRTP", {Named({{"IEN", "99"}})}), "0");
}

}  // namespace
}  // namespace zepa::test
