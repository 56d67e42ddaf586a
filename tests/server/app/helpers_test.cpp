// "SC GLOBAL NODE", "SC GLOBAL NODE COUNT" and "SC USER CLASS STATUS" on the fixture site, and
// the counts the deletion checks of the client rely on.
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

class HelpersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override { s_ = std::make_unique<AppSession>(*server_, "ZEPA,CLERK"); }

  std::string Node(const std::string& ref) { return s_->First("SC GLOBAL NODE", {Literal(ref)}); }
  std::string Count(const std::string& root, const std::string& xref, const std::string& value) {
    return s_->First("SC GLOBAL NODE COUNT",
                     {Named({{"ROOT", root}, {"XREF", xref}, {"VALUE", value}})});
  }

  static inline std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<AppSession> s_;
};

TEST_F(HelpersTest, GlobalNodeReadsTheNodesOfTheServedFiles) {
  std::string team = Node("^SCTM(404.51,1,0)");
  EXPECT_EQ(Piece(team, "^", 1), "RED TEAM");
  EXPECT_EQ(Piece(team, "^", 5), "1");                            // primary care
  std::string clinic = Piece(Node("^SCTM(404.57,1,0)"), "^", 9);  // "Clinic assigned."
  EXPECT_EQ(Piece(Node("^SC(" + clinic + ",0)"), "^", 1), "RED CLINIC");
  EXPECT_EQ(Piece(Node("^QZ(200,5,0)"), "^", 1), "GREEN,ALICE");
  // The position name check: the unique index holds the position, or nothing.
  EXPECT_EQ(Node("^SCTM(404.57,\"APRIMARY\",\"RED NURSE\",1)"), "2");
  EXPECT_EQ(Node("^SCTM(404.57,\"APRIMARY\",\"RED NURSE\",2)"), "{{0}}");
  EXPECT_EQ(Node("^SCTM(404.51,99,0)"), "{{0}}");
  EXPECT_EQ(Node("^SCTM(404.51,1)"), "");  // a node with descendants but no value
  // The site node: user classes not required (piece 1), auto-links on (piece 3).
  std::string site = Node("^SD(404.91,1,\"ZEPA\")");
  EXPECT_EQ(Piece(site, "^", 1), "0");
  EXPECT_EQ(Piece(site, "^", 3), "1");
}

TEST_F(HelpersTest, GlobalNodeRefusesWhatLiesOutsideTheFilesAndBadReferences) {
  for (const char* ref : {"^XTMP(1,0)", "^ZZ(1)", "^QZ(201,1,0)"})
    EXPECT_NE(s_->ErrorOf("SC GLOBAL NODE", {Literal(ref)}).find("outside the files"),
              std::string::npos)
        << ref;
  for (const char* ref : {"^SCTM(404.51,", "SCTM(404.51,1)", "^SCTM(404.51,,0)", ""})
    EXPECT_NE(s_->ErrorOf("SC GLOBAL NODE", {Literal(ref)}).find("global reference"),
              std::string::npos)
        << ref;
}

TEST_F(HelpersTest, CountsAreTheEntriesAnIndexHoldsForAValue) {
  struct Case {
    const char* root;
    const char* xref;
    const char* value;
    const char* count;
  } cases[] = {
      {"^SCTM(404.57)", "ATMPOS", "1", "4"},  // RED TEAM's positions
      {"^SCTM(404.57,", "ATMPOS", "4", "0"},  // EMPTY TEAM has none
      {"^SCTM(404.58)", "B", "3", "2"},       // GOLD TEAM's history
      {"^SCPT(404.42)", "ATMPT", "1", "6"},   // RED TEAM's assignments, discharged included
      {"^SCPT(404.42)", "ATMPT", "4", "0"},
      {"^SCTM(404.59)", "B", "6", "2"},      // GOLD COUNSELOR's history
      {"^SCPT(404.43)", "APTPA", "1", "2"},  // RED PHYSICIAN's patients
      {"^SCTM(404.52)", "B", "4", "0"},      // RED VACANT has no staff
      {"^SCTM(404.52)", "B", "1", "1"},
      {"^SCPT(404.43)", "B", "2", "2"},  // BAKER's team assignment has two positions
      {"^SCTM(404.57)", "ATMPOS", "", "0"},
      {"^SCTM(404.57)", "", "1", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Count(c.root, c.xref, c.value), c.count) << c.root << " " << c.xref << " " << c.value;
  EXPECT_NE(s_->ErrorOf("SC GLOBAL NODE COUNT",
                        {Named({{"ROOT", "^XTMP("}, {"XREF", "B"}, {"VALUE", "10"}})})
                .find("outside the files"),
            std::string::npos);
}

TEST_F(HelpersTest, UserClassStatusFollowsTheSiteSetting) {
  EXPECT_EQ(s_->First("SC USER CLASS STATUS", {Literal("1")}), "0");
  EXPECT_NE(s_->ErrorOf("SC USER CLASS STATUS", {Literal("2")}).find("question 1"),
            std::string::npos);
}

}  // namespace
}  // namespace zepa::test
