// "SC DELETE ENTRY": only with the delete key, only from the files the windows delete from,
// only what nothing else points to, never what another session has locked; the indexes go with
// the entry.
#include <memory>

#include <gtest/gtest.h>

#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

wire::Param Entry(const std::string& root, const std::string& ien) {
  return Named({{"ROOT", root}, {"IEN", ien}});
}

class DeletionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(DeletionTest, WithoutTheDeleteKeyNothingIsDeleted) {
  AppSession clerk(*server_, "ZEPA,CLERK");
  RawReply r = clerk.Call("SC DELETE ENTRY", {Entry("^SCTM(404.58,", "4")});
  EXPECT_EQ(r.security,
            "You do not hold the security key 'SC ZEPA DELETE' that remote procedure 'SC DELETE "
            "ENTRY' needs.");
  EXPECT_NE(clerk.First("SC GLOBAL NODE", {Literal("^SCTM(404.58,4,0)")}), "{{0}}");
}

TEST_F(DeletionTest, WithoutTheDeleteKeyTheFilerDeletesNothingEither) {
  AppSession clerk(*server_, "ZEPA,CLERK"), admin(*server_, "ZEPA,ADMIN");
  // Patient team assignments need no setup key; IBSEN's discharged one [6] is deleted with
  // ".01" = "@" only by a user who holds the delete key.
  auto remove = [](const std::string& entry) {
    return std::vector<wire::Param>{Literal("EDIT"),
                                    {wire::Kind::List, "", {{"1", "404.42^.01^" + entry + ",^@"}}},
                                    Literal("")};
  };
  std::vector<std::string> refused = clerk.Lines("DDR FILER", remove("6"));
  EXPECT_NE(refused.at(0), "[Data]");
  EXPECT_NE(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.42,6,0)")}), "{{0}}");
  EXPECT_EQ(admin.Lines("DDR FILER", remove("6")).at(0), "[Data]");
  EXPECT_EQ(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.42,6,0)")}), "{{0}}");
  EXPECT_EQ(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.42,\"B\",10,6)")}), "{{0}}");
}

TEST_F(DeletionTest, AnEntryOthersPointToStays) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  struct Case {
    const char* root;
    const char* ien;
  } kept[] = {
      {"^SCTM(404.51,", "1"},   // RED TEAM: positions, history, patients
      {"^SCTM(404.51,", "4"},   // EMPTY TEAM: its history entry
      {"^SCTM(404.57,", "3"},   // RED RESIDENT: history, staff, preceptor, patients
      {"^SCPT(404.42,", "2"},   // BAKER's team assignment: its position assignments
      {"^QZ(200,", "5"},        // GREEN,ALICE holds a position
      {"^QZ(200,", "9"},        // BLACK,IRIS holds none, but accounts are not deleted here
      {"^QZ(200,", "2"},        // nor is the clerk, signed on
      {"^DPT(", "5"},           // nor a patient
      {"^SCTM(404.51,", "99"},  // no such team
      {"^XTMP(", "1"},          // not a file of the dictionary
      {"^SCTM(404.51", "x"},
  };
  for (const Case& c : kept)
    EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry(c.root, c.ien)}), "0") << c.root << c.ien;
  EXPECT_EQ(admin.First("SC GLOBAL NODE", {Literal("^SCTM(404.51,1,0)")}).substr(0, 8), "RED TEAM");
  EXPECT_NE(admin.First("SC GLOBAL NODE", {Literal("^QZ(200,9,0)")}), "{{0}}");
  AppSession clerk(*server_, "ZEPA,CLERK");
  EXPECT_EQ(clerk.First("XWB IM HERE"), "1");
}

TEST_F(DeletionTest, DeletingTheHistoryThenTheTeamClearsItsIndexes) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  auto count = [&](const char* root, const char* xref, const char* value) {
    return admin.First("SC GLOBAL NODE COUNT",
                       {Named({{"ROOT", root}, {"XREF", xref}, {"VALUE", value}})});
  };
  // EMPTY TEAM [4] and its one history entry, the fourth of file 404.58.
  ASSERT_EQ(count("^SCTM(404.58)", "B", "4"), "1");
  EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry("^SCTM(404.58,", "5")}), "1");
  EXPECT_EQ(count("^SCTM(404.58)", "B", "4"), "0");
  EXPECT_EQ(admin.First("SC GLOBAL NODE", {Literal("^SCTM(404.58,\"ADATE\",4)")}), "{{0}}");
  EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry("^SCTM(404.51,", "4")}), "1");
  EXPECT_EQ(admin.First("SC GLOBAL NODE", {Literal("^SCTM(404.51,4,0)")}), "{{0}}");
  EXPECT_EQ(admin.First("SC GLOBAL NODE", {Literal("^SCTM(404.51,\"B\",\"EMPTY TEAM\")")}),
            "{{0}}");
  EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry("^SCTM(404.51,", "4")}), "0");  // gone
}

TEST_F(DeletionTest, AnEntryAnotherSessionHasLockedStays) {
  AppSession admin(*server_, "ZEPA,ADMIN"), other(*server_, "ZEPA,CLERK");
  // GOLD TEAM's inactivation entry, locked by the clerk's session.
  ASSERT_EQ(
      other.First("SC LOCK/UNLOCK NODE",
                  {Named({{"NODE", "^SCTM(404.58,4)"}, {"LOCKMODE", "1"}, {"TIMEOUT", "0"}})}),
      "1");
  EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry("^SCTM(404.58,", "4")}), "0");
  ASSERT_EQ(
      other.First("SC LOCK/UNLOCK NODE",
                  {Named({{"NODE", "^SCTM(404.58,4)"}, {"LOCKMODE", "0"}, {"TIMEOUT", "0"}})}),
      "1");
  EXPECT_EQ(admin.First("SC DELETE ENTRY", {Entry("^SCTM(404.58,", "4")}), "1");
}

}  // namespace
}  // namespace zepa::test
