// The bulk filings: patients of a selection job or of a whole source assigned to a team or a
// position, and reassigned from one team or position to another, during the call or by the
// server's worker; what each run kept; the refusals of a whole call.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "server/dd/fm_date.h"
#include "server/rpc/bulk_runs.h"
#include "server/store/database.h"
#include "server/store/globals.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;
using Subscripts = std::initializer_list<std::pair<std::string, std::string>>;

const store::GlobalRef kRuns{"ZEPA", {"BULK RUN"}};

std::string Today() {
  return dd::InternalDate(dd::ClockNow(false));
}

// The server's database, read beside it.
class Store {
 public:
  explicit Store(const ServerProcess& server) : c_(server.dbPath(), 5000), g_(c_) {}

  std::string Node(const store::GlobalRef& ref) { return g_.Get(ref).value_or(""); }
  std::vector<std::string> Children(const store::GlobalRef& ref) {
    std::vector<std::string> out;
    for (std::string n = g_.Order(ref.Child(""), 1); !n.empty(); n = g_.Order(ref.Child(n), 1))
      out.push_back(n);
    return out;
  }

  // The zero nodes of the patient's team assignments ("team ^ type ^ discharged" pieces 3, 8, 9).
  Lines TeamAssignments(const std::string& dfn) {
    Lines out;
    for (const std::string& ien : Children({"SCPT", {"404.42", "B", dfn}}))
      out.push_back(Node({"SCPT", {"404.42", ien, "0"}}));
    return out;
  }
  std::string Current(const std::string& dfn, const std::string& team) {
    for (const std::string& ien : Children({"SCPT", {"404.42", "B", dfn}})) {
      std::string node = Node({"SCPT", {"404.42", ien, "0"}});
      if (Piece(node, "^", 3) == team && Piece(node, "^", 9).empty()) return ien;
    }
    return "";
  }
  // The position assignments within a team assignment: position ^ assigned ^ unassigned ^ role.
  Lines Positions(const std::string& team_assignment) {
    Lines out;
    for (const std::string& ien : Children({"SCPT", {"404.43", "B", team_assignment}})) {
      std::string node = Node({"SCPT", {"404.43", ien, "0"}});
      out.push_back(
          Join({Piece(node, "^", 2), Piece(node, "^", 3), Piece(node, "^", 4), Piece(node, "^", 5)},
               "^"));
    }
    return out;
  }

  std::string LastRun() { return g_.Order(kRuns.Child(""), -1); }
  std::string RunHead(const std::string& run) { return Node(kRuns.Child(run).Child("0")); }
  Lines Results(const std::string& run) {
    Lines out;
    store::GlobalRef r = kRuns.Child(run).Child("R");
    for (const std::string& n : Children(r)) out.push_back(Node(r.Child(n)));
    return out;
  }
  // Waits (bounded) until the run's status is DONE; its head node.
  std::string Done(const std::string& run) {
    for (int i = 0; i < 2000 && Piece(RunHead(run), "^", 3) != "DONE"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return RunHead(run);
  }
  store::Connection& connection() { return c_; }

 private:
  store::Connection c_;
  store::Globals g_;
};

class BulkFiling : public ::testing::Test {
 protected:
  BulkFiling() : clerk_(server_, "ZEPA,CLERK"), store_(server_) {}

  // A selection job of the clerk holding the keys.
  std::string Job(const char* procedure, const Lines& keys) {
    std::string job = clerk_.First(procedure, {Literal("\"[Start]\"")});
    for (const std::string& key : keys)
      EXPECT_EQ(clerk_.First(procedure, {Literal(job + "^" + key)}), "1") << key;
    return job;
  }
  Lines File(const char* procedure, Subscripts subscripts, AppSession* who = nullptr) {
    return (who ? *who : clerk_).Lines(procedure, {Named(subscripts)});
  }
  // The reassignment key of a patient on a team (or position): DFN ^ the assignment.
  std::string Key(const char* builder, Subscripts subscripts, const std::string& dfn) {
    std::string job = Piece(clerk_.First(builder, {Named(subscripts)}), "^", 1);
    Lines lines = clerk_.Lines(
        "SC GET PAT BLOCK",
        {Named({{"JOBID", std::string(builder) == "SCMC BLD TEAM PAT LIST" ? "SCTEAM" : "SCPOS"},
                {"JOB", job},
                {"BSTART", "1"},
                {"BEND", "200"}})});
    for (const std::string& l : lines)
      if (Piece(l, "^", 1) == dfn) return dfn + "^" + Piece(l, "^", 3);
    ADD_FAILURE() << "patient " << dfn << " is not listed";
    return "";
  }

  // Gives EMPTY TEAM [4] room for `more` patients beyond those on it today.
  void RoomOnEmptyTeamFor(AppSession& admin, int more) {
    int current = 0;
    for (const std::string& dfn : store_.Children({"SCPT", {"404.42", "ATMPT", "4"}}))
      if (!store_.Current(dfn, "4").empty()) ++current;
    wire::Param max{
        wire::Kind::List, "", {{"1", "404.51^.08^4,^" + std::to_string(current + more)}}};
    ASSERT_EQ(admin.Lines("DDR FILER", {Literal("EDIT"), max, Literal("")}).at(0), "[Data]");
  }
  // "Select All" of RED TEAM's [1] patients to EMPTY TEAM [4] today.
  Lines SelectAllRedTeamToEmptyTeam() {
    return File("SC FILE ALL PAT TM ASGN", {{"TEAM", "4"},
                                            {"DATE", today_},
                                            {"SOURCE", "TEAM^1"},
                                            {"BEGIN", today_},
                                            {"END", today_},
                                            {"TYPE", "99"},
                                            {"RESTRICT", "0"}});
  }

  // JONES's [11] reassignment key on RED PHYSICIAN [1] today.
  std::string JonesOnRedPhysician() {
    return Key("SCMC BLD POS PAT LIST",
               {{"BEGIN", today_},
                {"END", today_},
                {"TEAM", "1"},
                {"FROMPOS", "1"},
                {"ASSIGNSTAT", "0"},
                {"FROMDATE", today_},
                {"TODATE", today_},
                {"POSITION", "1"}},
               "11");
  }

  ServerProcess server_;
  AppSession clerk_;
  Store store_;
  const std::string today_ = Today();
};

// Fixture: ADAMS [1] and JONES [11] are on RED TEAM [1] (primary care) with RED PHYSICIAN [1];
// BAKER [2] with RED NURSE [2] and RED RESIDENT [3]; EVANS [5], EVERS [6] and GARCIA [8] have
// no assignment. EMPTY TEAM [4] gives primary care.
TEST_F(BulkFiling, AJobIsFiledPerPatientKeepingThePrimaryCareRuleAndARepeatFilesNothing) {
  std::string job = Job("SC BLD PAT LIST", {"5", "1", "6", "8"});
  Lines answer =
      File("SC FILE PAT TM ASGN",
           {{"JOB", job}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "1"}});
  // The answer tells the counts and who was skipped, and why.
  ASSERT_EQ(answer.size(), 3u);
  EXPECT_EQ(answer[0], "-1^1^SC FILE PAT TM ASGN");
  EXPECT_EQ(answer[1], "3^^1^4");
  EXPECT_EQ(answer[2], "ADAMS,RUTH (1): The patient already has a primary care team assignment.");
  for (const char* dfn : {"5", "6", "8"}) {
    Lines a = store_.TeamAssignments(dfn);
    ASSERT_EQ(a.size(), 1u) << dfn;
    EXPECT_EQ(Piece(a[0], "^", 1), dfn);
    EXPECT_EQ(Piece(a[0], "^", 2), today_);
    EXPECT_EQ(Piece(a[0], "^", 3), "4");
    EXPECT_EQ(Piece(a[0], "^", 8), "1");
    EXPECT_EQ(Piece(a[0], "^", 10), "1");
    EXPECT_EQ(Piece(a[0], "^", 11), "2");  // entered by the clerk
  }
  // ADAMS keeps RED TEAM as her only primary-care team; the run says why she was skipped.
  EXPECT_EQ(store_.Current("1", "4"), "");
  std::string run = store_.LastRun();
  EXPECT_EQ(Piece(store_.RunHead(run), "^", 2), "SC FILE PAT TM ASGN");
  EXPECT_EQ(Piece(store_.RunHead(run), "^", 3), "DONE");
  EXPECT_EQ(Piece(store_.RunHead(run), "^", 5), "3");
  EXPECT_EQ(Piece(store_.RunHead(run), "^", 6), "1");
  Lines results = store_.Results(run);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[1], "SKIPPED^The patient already has a primary care team assignment.");
  EXPECT_EQ(Piece(results[0], "^", 1), "FILED");
  EXPECT_TRUE(LogShows(server_, "bulk run " + run +
                                    ": patient 1 skipped: The patient already has a primary care "
                                    "team assignment."));

  // The same patients again: nothing is filed twice, and nobody filed answers "0".
  std::string again = Job("SC BLD PAT LIST", {"5", "6", "8"});
  EXPECT_EQ(
      File("SC FILE PAT TM ASGN",
           {{"JOB", again}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "1"}}),
      (Lines{"0", "0^^3^3", "EVANS,GRACE (5): The patient is already assigned to this team.",
             "EVERS,GEORGE (6): The patient is already assigned to this team.",
             "GARCIA,ELENA (8): The patient is already assigned to this team."}));
  EXPECT_EQ(store_.TeamAssignments("5").size(), 1u);
  EXPECT_EQ(store_.Results(store_.LastRun()).at(0),
            "SKIPPED^The patient is already assigned to this team.");
  // The job was taken by the filing.
  EXPECT_EQ(
      File("SC FILE PAT TM ASGN",
           {{"JOB", again}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "1"}})
          .at(0),
      "0");
}

TEST_F(BulkFiling, APositionFilingUsesTheTeamAssignmentOrMakesOne) {
  // ADAMS is on RED TEAM already; EVANS gets a RED TEAM assignment of no primary care first.
  std::string job = Job("SC BLD PAT LIST", {"1", "5"});
  EXPECT_EQ(File("SC FILE PAT POS ASGN",
                 {{"JOB", job}, {"TEAM", "1"}, {"POSITION", "2"}, {"DATE", today_}, {"TYPE", "0"}}),
            (Lines{"1", "2^^0^2"}));
  std::string adams = store_.Current("1", "1");
  EXPECT_NE(store_.Positions(adams), Lines{});
  EXPECT_EQ(store_.Positions(adams).back(), "2^" + today_ + "^^0");
  Lines evans = store_.TeamAssignments("5");
  ASSERT_EQ(evans.size(), 1u);
  EXPECT_EQ(Piece(evans[0], "^", 3), "1");
  EXPECT_EQ(Piece(evans[0], "^", 8), "99");
  EXPECT_EQ(store_.Positions(store_.Current("5", "1")), Lines{"2^" + today_ + "^^0"});
}

TEST_F(BulkFiling, ABackgroundTeamReassignmentEndsTheOldAssignmentAndItsPositions) {
  Subscripts from_red = {{"BEGIN", today_}, {"END", today_}, {"TEAM", "1"}, {"FROMTEAM", "1"}};
  std::string baker = Key("SCMC BLD TEAM PAT LIST", from_red, "2");
  std::string foster = Key("SCMC BLD TEAM PAT LIST", from_red, "7");
  auto reassign = [&](const Lines& keys) {
    return File("SCMC FILE PAT TM REASGN", {{"JOB", Job("SCMC BLD REASSIGN PAT LIST", keys)},
                                            {"TEAM", "4"},
                                            {"DATE", today_},
                                            {"FROMTEAM", "1"},
                                            {"BKG", "1"},
                                            {"TYPE", "1"},
                                            {"RESTRICT", "0"}});
  };
  Lines queued = reassign({baker, foster});
  std::string run = store_.LastRun();
  EXPECT_EQ(queued, (Lines{"1", "2^BKG^^2^" + run}));
  EXPECT_EQ(Piece(store_.Done(run), "^", 5), "2");
  std::string old = Piece(baker, "^", 2);
  EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.42", old, "0"}}), "^", 9), today_);
  for (const std::string& p : store_.Positions(old)) EXPECT_EQ(Piece(p, "^", 3), today_) << p;
  for (const char* dfn : {"2", "7"}) {
    EXPECT_EQ(store_.Current(dfn, "1"), "") << dfn;
    std::string now = store_.Current(dfn, "4");
    ASSERT_NE(now, "") << dfn;
    EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.42", now, "0"}}), "^", 8), "1");
  }
  EXPECT_TRUE(LogShows(server_, "bulk run " + run +
                                    " (SCMC FILE PAT TM REASGN) for user 2 "
                                    "DONE: filed 2, skipped 0 in "));

  EXPECT_EQ(clerk_.Lines("SCMC BULK RUN RESULT", {Literal(run)}),
            (Lines{"1", "2^DONE^0^2^" + run}));

  // Again: the old assignments have ended, so nothing more is filed; the run's result says who
  // was skipped, to its own user only.
  reassign({baker, foster});
  std::string second = store_.LastRun();
  EXPECT_EQ(Piece(store_.Done(second), "^", 5), "0");
  Lines result = clerk_.Lines("SCMC BULK RUN RESULT", {Literal(second)});
  ASSERT_EQ(result.size(), 4u);
  EXPECT_EQ(result[0], "0");
  EXPECT_EQ(result[1], "0^DONE^2^2^" + second);
  EXPECT_TRUE(result[2].starts_with("BAKER,THOMAS (2): team assignment ")) << result[2];
  EXPECT_TRUE(result[3].starts_with("FOSTER,JAMES (7): team assignment ")) << result[3];
  AppSession admin(server_, "ZEPA,ADMIN");
  for (const std::string& other : {second, std::string("999"), std::string("X")})
    EXPECT_EQ(admin.Lines("SCMC BULK RUN RESULT", {Literal(other)}),
              (Lines{"0", "0", "The bulk run " + other + " is unknown or another user's."}));
  EXPECT_EQ(Piece(store_.Results(second).at(0), "^", 1), "SKIPPED");
  EXPECT_EQ(store_.TeamAssignments("2").size(), 2u);
}

// A window of another session holds FOSTER's [5] and ADAMS's [1] team assignments locked.
TEST_F(BulkFiling, PatientsAnotherSessionHasLockedAreSkippedUntilItLetsGo) {
  AppSession admin(server_, "ZEPA,ADMIN");
  auto lock = [&](const char* node, const char* mode) {
    return admin.First("SC LOCK/UNLOCK NODE",
                       {Named({{"NODE", node}, {"LOCKMODE", mode}, {"TIMEOUT", "5"}})});
  };
  ASSERT_EQ(lock("^SCPT(404.42,5)", "1"), "1");
  ASSERT_EQ(lock("^SCPT(404.42,1)", "1"), "1");
  Subscripts from_red = {{"BEGIN", today_}, {"END", today_}, {"TEAM", "1"}, {"FROMTEAM", "1"}};
  std::string job = Job(
      "SCMC BLD REASSIGN PAT LIST",
      {Key("SCMC BLD TEAM PAT LIST", from_red, "2"), Key("SCMC BLD TEAM PAT LIST", from_red, "7")});
  File("SCMC FILE PAT TM REASGN", {{"JOB", job},
                                   {"TEAM", "4"},
                                   {"DATE", today_},
                                   {"FROMTEAM", "1"},
                                   {"BKG", "1"},
                                   {"TYPE", "1"},
                                   {"RESTRICT", "0"}});
  EXPECT_EQ(Piece(store_.Done(store_.LastRun()), "^", 5), "1");
  EXPECT_EQ(store_.Results(store_.LastRun()).at(1), "SKIPPED^locked by another user");
  EXPECT_EQ(store_.Current("7", "1"), "5");  // FOSTER's assignment is not ended underneath

  // A position within ADAMS's locked team assignment, filed during the call.
  auto assign_adams = [&] {
    File("SC FILE PAT POS ASGN", {{"JOB", Job("SC BLD PAT LIST", {"1"})},
                                  {"TEAM", "1"},
                                  {"POSITION", "4"},
                                  {"DATE", today_},
                                  {"TYPE", "0"}});
    return store_.Results(store_.LastRun()).at(0);
  };
  EXPECT_EQ(assign_adams(), "SKIPPED^locked by another user");
  ASSERT_EQ(lock("^SCPT(404.42,1)", "0"), "1");
  EXPECT_EQ(Piece(assign_adams(), "^", 1), "FILED");
}

// The bulk filings go through the filer's assignment rules like a single filing.
TEST_F(BulkFiling, APatientTheAssignmentRulesRefuseIsSkippedWithTheRulesText) {
  // BAKER [2] has been on RED TEAM since 02/10/2021: his assignment cannot end on 01/01/2021.
  Subscripts from_red = {{"BEGIN", today_}, {"END", today_}, {"TEAM", "1"}, {"FROMTEAM", "1"}};
  File("SCMC FILE PAT TM REASGN",
       {{"JOB", Job("SCMC BLD REASSIGN PAT LIST", {Key("SCMC BLD TEAM PAT LIST", from_red, "2")})},
        {"TEAM", "4"},
        {"DATE", "3210101"},
        {"FROMTEAM", "1"},
        {"TYPE", "99"},
        {"RESTRICT", "0"}});
  Lines results = store_.Results(store_.LastRun());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].find("SKIPPED^"), std::string::npos) << results[0];
  EXPECT_NE(results[0].find("The date discharged may not be before the date assigned."),
            std::string::npos)
      << results[0];
  EXPECT_EQ(store_.Current("2", "1"), "2");
}

TEST_F(BulkFiling, ABackgroundPositionReassignmentMovesThePatientAndAddsATeamWhereNeeded) {
  // JONES leaves RED PHYSICIAN [1] for BLUE PRACTITIONER [5] of BLUE TEAM [2], where she has no
  // team assignment yet; her RED TEAM assignment stays.
  std::string jones = JonesOnRedPhysician();
  auto reassign = [&](const char* type, const char* background) {
    return File("SCMC FILE PAT POS REASGN", {{"JOB", Job("SCMC BLD REASSIGN PAT LIST", {jones})},
                                             {"TEAM", "2"},
                                             {"FROMTEAM", "1"},
                                             {"POSITION", "5"},
                                             {"FROMPOSITION", "1"},
                                             {"DATE", today_},
                                             {"TYPE", type},
                                             {"BKG", background}});
  };
  // The primary-care role would need BLUE TEAM as her primary-care team, but RED TEAM is: she
  // is skipped and nothing of hers changes.
  Lines refused = reassign("1", "0");
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[0], "0");
  EXPECT_EQ(refused[1], "0^^1^1");
  EXPECT_TRUE(refused[2].ends_with("The patient already has a primary care team assignment."))
      << refused[2];
  std::string old = Piece(jones, "^", 2);
  EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.43", old, "0"}}), "^", 4), "");
  EXPECT_EQ(store_.Current("11", "2"), "");

  EXPECT_EQ(reassign("0", "1"), (Lines{"1", "1^BKG^^1^2"}));
  EXPECT_EQ(Piece(store_.Done(store_.LastRun()), "^", 5), "1");
  EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.43", old, "0"}}), "^", 4), today_);
  EXPECT_NE(store_.Current("11", "1"), "");
  std::string blue = store_.Current("11", "2");
  ASSERT_NE(blue, "");
  EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.42", blue, "0"}}), "^", 8), "99");
  EXPECT_EQ(store_.Positions(blue), Lines{"5^" + today_ + "^^0"});
}

// A primary-care role goes under a primary-care team assignment only: one made for it is a
// primary-care one.
TEST_F(BulkFiling, APrimaryCareRoleIsGivenAPrimaryCareTeamAssignment) {
  // EVANS [5] has no team: RED PHYSICIAN [1] with the role makes her RED TEAM her
  // primary-care team.
  std::string job = Job("SC BLD PAT LIST", {"5"});
  EXPECT_EQ(File("SC FILE PAT POS ASGN",
                 {{"JOB", job}, {"TEAM", "1"}, {"POSITION", "2"}, {"DATE", today_}, {"TYPE", "1"}}),
            (Lines{"1", "1^^0^1"}));
  std::string red = store_.Current("5", "1");
  EXPECT_EQ(Piece(store_.Node({"SCPT", {"404.42", red, "0"}}), "^", 8), "1");
  EXPECT_EQ(store_.Positions(red), Lines{"2^" + today_ + "^^1"});
}

// A patient picked among those discharged from a position ("Discharged" or "Both") is given
// the new position; the old assignment keeps its own end.
TEST_F(BulkFiling, APatientDischargedFromThePositionIsReassignedAllTheSame) {
  auto reassign = [&](const std::string& key, const char* to) {
    return File("SCMC FILE PAT POS REASGN", {{"JOB", Job("SCMC BLD REASSIGN PAT LIST", {key})},
                                             {"TEAM", "1"},
                                             {"FROMTEAM", "1"},
                                             {"POSITION", to},
                                             {"FROMPOSITION", "1"},
                                             {"DATE", today_},
                                             {"TYPE", "0"}});
  };
  // JONES [11] leaves RED PHYSICIAN [1] for RED VACANT [4] today: her old assignment has ended.
  std::string jones = JonesOnRedPhysician();
  ASSERT_EQ(reassign(jones, "4"), (Lines{"1", "1^^0^1"}));
  const std::string old = Piece(jones, "^", 2);
  const std::string ended = store_.Node({"SCPT", {"404.43", old, "0"}});
  ASSERT_EQ(Piece(ended, "^", 4), today_);
  // Picked again as a discharged patient of RED PHYSICIAN, she is given RED NURSE [2] as well.
  EXPECT_EQ(reassign(jones, "2"), (Lines{"1", "1^^0^1"}));
  EXPECT_EQ(store_.Node({"SCPT", {"404.43", old, "0"}}), ended);
  const Lines positions = store_.Positions(Piece(ended, "^", 1));
  EXPECT_NE(std::find(positions.begin(), positions.end(), "2^" + today_ + "^^0"), positions.end())
      << Join(positions, " | ");
}

TEST_F(BulkFiling, SelectAllFilesTheSourcesCandidatesWhileTheTargetHasRoom) {
  // EMPTY TEAM is given room for two more: of RED TEAM's patients (ADAMS, BAKER, FOSTER, JONES
  // and any the fixture adds after them), the first two in name order are filed.
  AppSession admin(server_, "ZEPA,ADMIN");
  RoomOnEmptyTeamFor(admin, 2);
  Lines all = SelectAllRedTeamToEmptyTeam();
  EXPECT_NE(store_.Current("1", "4"), "");
  EXPECT_NE(store_.Current("2", "4"), "");
  EXPECT_EQ(store_.Current("7", "4"), "");
  Lines results = store_.Results(store_.LastRun());
  ASSERT_GE(results.size(), 4u);
  for (size_t i = 2; i < results.size(); ++i)
    EXPECT_EQ(results[i], "SKIPPED^the team is at its maximum");
  // The answer counts them and lists the skipped patients.
  const std::string skipped = std::to_string(results.size() - 2);
  ASSERT_EQ(all.size(), results.size());
  EXPECT_EQ(all[0], "-1^" + skipped + "^SC FILE ALL PAT TM ASGN");
  EXPECT_EQ(all[1], "2^^" + skipped + "^" + std::to_string(results.size()));
  EXPECT_EQ(all[2], "FOSTER,JAMES (7): the team is at its maximum");
  EXPECT_EQ(all[3], "JONES,MARY (11): the team is at its maximum");

  // Position mode: RED PHYSICIAN's patients, ADAMS and JONES, join RED NURSE.
  EXPECT_EQ(File("SC FILE ALL PAT POS ASGN", {{"TEAM", "1"},
                                              {"POSITION", "2"},
                                              {"DATE", today_},
                                              {"SOURCE", "PPOS^1"},
                                              {"TYPE", "0"},
                                              {"BEGIN", today_},
                                              {"END", today_}}),
            (Lines{"1", "2^^0^2"}));
  EXPECT_EQ(store_.Positions(store_.Current("11", "1")).back(), "2^" + today_ + "^^0");
  // A stop code over a date range: of ADAMS (RED CLINIC, 01/15/2024) and CARTER (BLUE CLINIC,
  // 01/16/2024) only CARTER is not on RED NURSE yet; he joins RED TEAM for it.
  EXPECT_EQ(File("SC FILE ALL PAT POS ASGN", {{"TEAM", "1"},
                                              {"POSITION", "2"},
                                              {"DATE", today_},
                                              {"SOURCE", "PSTOPC^1"},
                                              {"TYPE", "0"},
                                              {"BEGIN", "3240101"},
                                              {"END", "3240131"}}),
            (Lines{"1", "1^^0^1"}));
  EXPECT_EQ(store_.Positions(store_.Current("3", "1")), Lines{"2^" + today_ + "^^0"});
}

TEST_F(BulkFiling, SelectAllFilesInTheNameOrderTheSourcesListShows) {
  // Renamed, ADAMS [1] comes last of RED TEAM's patients by name though first by number: with
  // room for one more on EMPTY TEAM, BAKER [2] is the one filed.
  AppSession admin(server_, "ZEPA,ADMIN");
  wire::Param rename{wire::Kind::List, "", {{"1", "2^.01^1,^ZZADAMS,RUTH"}}};
  ASSERT_EQ(admin.Lines("DDR FILER", {Literal("EDIT"), rename, Literal("")}).at(0), "[Data]");
  RoomOnEmptyTeamFor(admin, 1);
  SelectAllRedTeamToEmptyTeam();
  EXPECT_NE(store_.Current("2", "4"), "");
  EXPECT_EQ(store_.Current("1", "4"), "");
}

TEST_F(BulkFiling, AWholeCallIsRefusedWithItsReasonAndKeepsTheJob) {
  std::string job = Job("SC BLD PAT LIST", {"5"});
  AppSession admin(server_, "ZEPA,ADMIN");
  std::string admins = admin.First("SC BLD PAT LIST", {Literal("\"[Start]\"")});
  struct Case {
    const char* procedure;
    std::vector<std::pair<std::string, std::string>> subscripts;
    const char* line1;
    const char* reason;
  } cases[] = {
      {"SC FILE PAT TM ASGN",
       {{"JOB", "999"}, {"TEAM", "4"}, {"DATE", "T"}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       "DATE \"T\" is not a date."},
      {"SC FILE PAT TM ASGN",
       {{"JOB", "999"}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       "The selection job 999 is unknown, gone or another user's."},
      {"SC FILE PAT TM ASGN",
       {{"JOB", admins}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       nullptr},
      {"SC FILE PAT TM ASGN",
       {{"JOB", job}, {"TEAM", "3"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       "The team is not active."},
      {"SC FILE PAT TM ASGN",
       {{"JOB", job}, {"TEAM", "77"}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       "There is no team 77."},
      {"SC FILE PAT TM ASGN",
       {{"JOB", job}, {"DATE", today_}, {"TYPE", "1"}, {"RESTRICT", "0"}},
       "0",
       "The filing needs TEAM."},
      {"SC FILE PAT TM ASGN",
       {{"JOB", job}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "0"}, {"RESTRICT", "0"}},
       "0",
       "TYPE must be 1 or 99."},
      {"SC FILE PAT POS ASGN",
       {{"JOB", job}, {"TEAM", "2"}, {"POSITION", "1"}, {"DATE", today_}, {"TYPE", "0"}},
       "0",
       "The position 1 is not a position of the team."},
      {"SC FILE PAT POS ASGN",
       {{"JOB", job}, {"TEAM", "3"}, {"POSITION", "6"}, {"DATE", today_}, {"TYPE", "0"}},
       "0",
       "The team is not active."},
      {"SCMC FILE PAT TM REASGN",
       {{"JOB", job},
        {"TEAM", "4"},
        {"DATE", today_},
        {"FROMTEAM", "88"},
        {"BKG", "1"},
        {"TYPE", "1"},
        {"RESTRICT", "0"}},
       "0^BKG",
       "There is no team 88."},
      {"SC FILE ALL PAT TM ASGN",
       {{"TEAM", "5"}, {"DATE", today_}, {"SOURCE", "CLN^1"}, {"TYPE", "99"}, {"RESTRICT", "0"}},
       "0",
       "The team is closed to further assignment."},
      {"SC FILE ALL PAT TM ASGN",
       {{"TEAM", "4"}, {"DATE", today_}, {"SOURCE", "PPOS^1"}, {"TYPE", "99"}, {"RESTRICT", "0"}},
       "0",
       "SOURCE \"PPOS^1\" names no source of patients."},
      {"SC FILE ALL PAT TM ASGN",
       {{"TEAM", "4"}, {"DATE", today_}, {"SOURCE", "CLN^9"}, {"TYPE", "99"}, {"RESTRICT", "0"}},
       "0",
       "SOURCE \"CLN^9\" names no source of patients."},
      {"SC FILE ALL PAT POS ASGN",
       {{"TEAM", "1"},
        {"POSITION", "2"},
        {"DATE", today_},
        {"SOURCE", "PSTOPC^1"},
        {"TYPE", "0"},
        {"BEGIN", "Y"},
        {"END", today_}},
       "0",
       nullptr},
  };
  for (const Case& c : cases) {
    wire::Param list{wire::Kind::List, "", {}};
    for (const auto& [name, value] : c.subscripts)
      list.list.emplace_back("\"" + name + "\"", value);
    Lines answer = clerk_.Lines(c.procedure, {list});
    ASSERT_EQ(answer.size(), 3u) << c.procedure << " " << c.subscripts[0].second;
    EXPECT_EQ(answer[0], "0");
    EXPECT_EQ(answer[1], c.line1);
    if (c.reason) {
      EXPECT_EQ(answer[2], c.reason);
    }
    EXPECT_NE(answer[2], "");
  }
  // None of the refused calls took the clerk's job.
  EXPECT_EQ(
      File("SC FILE PAT TM ASGN",
           {{"JOB", job}, {"TEAM", "4"}, {"DATE", today_}, {"TYPE", "99"}, {"RESTRICT", "0"}}),
      (Lines{"1", "1^^0^1"}));
}

// A run still queued when the server stopped is taken up by the next one, from its first
// patient without a result.
TEST(BulkRuns, AQueuedRunIsTakenUpAfterARestart) {
  ServerProcess server;
  server.Kill(SIGTERM);
  std::string run;
  {
    Store store(server);
    rpc::BulkOrder order;
    order.user = "2";
    order.procedure = "SC FILE PAT TM ASGN";
    order.team = "4";
    order.date = Today();
    order.type = "99";
    order.restrict_consults = "0";
    order.keys = {"5", "6"};
    run = rpc::RecordRun(store.connection(), order);
  }
  server.Restart();
  Store store(server);
  EXPECT_EQ(Piece(store.Done(run), "^", 5), "2");
  EXPECT_NE(store.Current("5", "4"), "");
  EXPECT_NE(store.Current("6", "4"), "");
  EXPECT_TRUE(LogShows(server, "bulk runs taken up again: 1"));
}

// One patient, one target, filed once by "DDR FILER" as the assignment editor does and once by
// a bulk Save on a second server of the same fixture: the same outcome both ways.
TEST(OneSetOfRules, APatientGetsTheSameOutcomeFiledAloneOrInBulk) {
  ServerProcess single_server, bulk_server;
  AppSession single(single_server, "ZEPA,CLERK"), bulk(bulk_server, "ZEPA,CLERK");
  Store bulk_store(bulk_server);
  const std::string today = Today();
  struct Case {
    const char* what;
    std::string dfn, team, type, outcome;
  } cases[] = {
      {"EVANS to EMPTY TEAM", "5", "4", "99", "[Data]"},
      {"GARCIA to EMPTY TEAM for primary care", "8", "4", "1", "[Data]"},
      {"ADAMS to RED TEAM, where she is", "1", "1", "99",
       "The patient is already assigned to this team."},
      {"ADAMS to EMPTY TEAM for primary care, which RED TEAM gives her", "1", "4", "1",
       "The patient already has a primary care team assignment."},
  };
  for (const Case& c : cases) {
    wire::Param values{wire::Kind::List,
                       "",
                       {{"1", "404.42^.01^+1,^" + c.dfn},
                        {"2", "404.42^.02^+1,^" + today},
                        {"3", "404.42^.03^+1,^" + c.team},
                        {"4", "404.42^.08^+1,^" + c.type}}};
    Lines filed = single.Lines("DDR FILER", {Literal("EDIT"), values, Literal("")});
    auto end = std::find(filed.begin(), filed.end(), "[END_diERRORS]");
    std::string alone = filed.at(0) == "[Data]" ? "[Data]" : end == filed.begin() ? "" : *(end - 1);

    std::string job = bulk.First("SC BLD PAT LIST", {Literal("\"[Start]\"")});
    ASSERT_EQ(bulk.First("SC BLD PAT LIST", {Literal(job + "^" + c.dfn)}), "1") << c.what;
    bulk.Lines("SC FILE PAT TM ASGN", {Named({{"JOB", job},
                                              {"TEAM", c.team},
                                              {"DATE", today},
                                              {"TYPE", c.type},
                                              {"RESTRICT", "0"}})});
    Lines results = bulk_store.Results(bulk_store.LastRun());
    ASSERT_EQ(results.size(), 1u) << c.what;
    std::string in_bulk = results[0].starts_with("FILED^") ? "[Data]" : Piece(results[0], "^", 2);
    EXPECT_EQ(alone, c.outcome) << c.what;
    EXPECT_EQ(in_bulk, c.outcome) << c.what << ": " << results[0];
  }
}

}  // namespace
}  // namespace zepa::test
