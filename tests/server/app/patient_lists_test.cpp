// The bulk patient lists: what each builder lists on the fixture site, reading a list back in
// blocks, and the selection jobs; who may use a job and how long it lives.
#include <signal.h>

#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "common/patient_lists.h"
#include "common/piece.h"
#include "server/dd/index_nodes.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/rpc/patient_list_jobs.h"
#include "server/rpc/session.h"
#include "server/store/database.h"
#include "server/store/globals.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;
using Subscripts = std::initializer_list<std::pair<std::string, std::string>>;

constexpr const char* kGone = zepa::kPatientListGone;

Lines Column(const Lines& lines, int piece) {
  Lines out;
  for (const std::string& l : lines) out.push_back(Piece(l, "^", piece));
  return out;
}

// A built list: its job number and total.
struct Built {
  std::string job;
  int total = 0;
};

Built Build(AppSession& s, const char* builder, Subscripts subscripts) {
  std::string line = s.First(builder, {Named(subscripts)});
  return {Piece(line, "^", 1), std::stoi(Piece(line, "^", 2))};
}

wire::Param Block(const std::string& kind, const std::string& job, int first, int last) {
  return Named({{"JOBID", kind},
                {"JOB", job},
                {"BSTART", std::to_string(first)},
                {"BEND", std::to_string(last)},
                {"BLAST", "0"}});
}

Lines ReadBlock(AppSession& s, const std::string& kind, const std::string& job, int first,
                int last) {
  return s.Lines("SC GET PAT BLOCK", {Block(kind, job, first, last)});
}

// The whole list a builder makes: built, then read as one block.
Lines Listed(AppSession& s, const char* builder, const char* kind, Subscripts subscripts) {
  Built b = Build(s, builder, subscripts);
  Lines lines = ReadBlock(s, kind, b.job, 1, 200);
  EXPECT_EQ(static_cast<int>(lines.size()), b.total) << builder;
  return lines;
}

class FixtureLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>();
    clerk_ = std::make_unique<AppSession>(*server_, "ZEPA,CLERK");
  }
  static void TearDownTestSuite() {
    clerk_.reset();
    server_.reset();
  }
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> clerk_;
};

// Fixture: RED TEAM [1] has ADAMS [1], BAKER [2], FOSTER [7] and JONES [11] (IBSEN [10] was
// discharged on 01/01/2022); BLUE TEAM [2] has CARTER [3] and DIAZ [4]; RED PHYSICIAN [1] has
// ADAMS and JONES. ADAMS and BAKER are enrolled in RED CLINIC [1], CARTER in BLUE CLINIC [2];
// ADAMS has an appointment in RED CLINIC on 01/15/2024, CARTER in BLUE CLINIC on 01/16/2024;
// both clinics have the stop code PRIMARY CARE/MEDICINE [1]. EMPTY TEAM is [4].
TEST_F(FixtureLists, EachBuilderListsItsPatientsInNameOrderLeavingOutTheTargetsOwn) {
  struct Case {
    const char* builder;
    const char* kind;
    Subscripts subscripts;
    Lines patients;
  } cases[] = {
      {"SC BLD PAT TM LIST",
       "SCTEAM",
       {{"FROMTEAM", "1"}, {"TEAM", "2"}},
       {"1", "2", "7", "11", "15"}},
      {"SC BLD PAT TM LIST", "SCTEAM", {{"FROMTEAM", "1"}, {"TEAM", "1"}}, {}},
      // With a target position, only the position's own patients are left out.
      {"SC BLD PAT TM LIST",
       "SCTEAM",
       {{"FROMTEAM", "1"}, {"TEAM", "1"}, {"POSITION", "1"}},
       {"2", "7", "15"}},
      {"SC BLD PAT POS LIST", "SCPOS", {{"FROMPOS", "1"}, {"TEAM", "2"}}, {"1", "11"}},
      {"SC BLD PAT POS LIST", "SCPOS", {{"FROMPOS", "5"}, {"TEAM", "2"}}, {}},
      {"SC BLD PAT CLN LIST", "SCCLPT", {{"CLINIC", "1"}, {"TEAM", "2"}}, {"1", "2"}},
      {"SC BLD PAT CLN LIST", "SCCLPT", {{"CLINIC", "2"}, {"TEAM", "2"}}, {}},
      {"SC BLD PAT APT LIST",
       "SCAPP",
       {{"CLINIC", "2"}, {"MORE", "0"}, {"TEAM", "1"}, {"BEGIN", "3240116"}, {"END", "3240116"}},
       {"3"}},
      {"SC BLD PAT APT LIST",
       "SCAPP",
       {{"CLINIC", "2"}, {"MORE", "0"}, {"TEAM", "1"}, {"BEGIN", "3240117"}, {"END", "3240131"}},
       {}},
      {"SC BLD PAT SCDE LIST",
       "SCSCDE",
       {{"STOPCODE", "1"}, {"MORE", "0"}, {"TEAM", "4"}, {"BEGIN", "3240101"}, {"END", "3240131"}},
       {"1", "3"}},
      {"SC BLD PAT SCDE LIST",
       "SCSCDE",
       {{"STOPCODE", "1"}, {"MORE", "0"}, {"TEAM", "2"}, {"BEGIN", "3240101"}, {"END", "3240131"}},
       {"1"}},
      // Everybody's primary-care position assignment lies within a primary-care team.
      {"SC BLD NOPC TM LIST", "SCPCNO", {{"DATE", "-1"}, {"TEAM", "4"}}, {}},
      // Reassignment: who is on the team on a day, and who is left on it from a day on.
      {"SCMC BLD TEAM PAT LIST",
       "SCTEAM",
       {{"BEGIN", "3210201"}, {"END", "3210201"}, {"TEAM", "1"}, {"FROMTEAM", "1"}},
       {"1", "10"}},
      {"SCMC BLD TEAM PAT LIST",
       "SCTEAM",
       {{"FROMTEAM", "3"}, {"BEGIN", "3220629"}, {"END", "9999999"}, {"DATE", "9999999"}},
       {"11"}},
      // A discharge dated on the inactivation day has taken effect that day.
      {"SCMC BLD TEAM PAT LIST",
       "SCTEAM",
       {{"FROMTEAM", "3"}, {"BEGIN", "3220630"}, {"END", "9999999"}, {"DATE", "9999999"}},
       {}},
      {"SCMC BLD POS PAT LIST",
       "SCPOS",
       {{"FROMPOS", "3"}, {"FROMDATE", "3240101"}, {"TODATE", "3240101"}, {"ASSIGNSTAT", "0"}},
       {"2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Column(Listed(*clerk_, c.builder, c.kind, c.subscripts), 1), c.patients)
        << c.builder << " " << c.subscripts.begin()->second;
}

TEST_F(FixtureLists, PatientLinesCarryTheNameTheSecondKeyAndTheDates) {
  // Team lists give the team assignment, position lists the position assignment: JONES's RED
  // TEAM assignment is [8], her RED PHYSICIAN assignment [6], both from 03/01/2021; NOLAN,
  // after her, is the last.
  EXPECT_EQ(Listed(*clerk_, "SCMC BLD TEAM PAT LIST", "SCTEAM",
                   {{"FROMTEAM", "1"}, {"BEGIN", "3240101"}, {"END", "3240101"}})
                .at(3),
            "11^JONES,MARY^8^3210301^^03/01/2021");
  EXPECT_EQ(Listed(*clerk_, "SCMC BLD POS PAT LIST", "SCPOS",
                   {{"FROMPOS", "1"}, {"FROMDATE", "-1"}, {"TODATE", "-1"}, {"ASSIGNSTAT", "2"}}),
            (Lines{"1^ADAMS,RUTH^1^3210104^^01/04/2021", "11^JONES,MARY^6^3210301^^03/01/2021"}));
  // IBSEN's ended assignment shows its end; an appointment keeps its time and names its clinic.
  EXPECT_EQ(Listed(*clerk_, "SCMC BLD TEAM PAT LIST", "SCTEAM",
                   {{"FROMTEAM", "1"}, {"BEGIN", "3210201"}, {"END", "3210201"}})
                .back(),
            "10^IBSEN,KARIN^6^3200301^^03/01/2020 to 01/01/2022");
  EXPECT_EQ(Listed(*clerk_, "SC BLD PAT APT LIST", "SCAPP",
                   {{"CLINIC", "1"}, {"TEAM", "4"}, {"BEGIN", "3240101"}, {"END", "3240131"}}),
            Lines{"1^ADAMS,RUTH^1^3240115.09^^01/15/2024"});
}

TEST_F(FixtureLists, BadSubscriptsAreRefusedWithAReason) {
  EXPECT_EQ(clerk_->ErrorOf("SC BLD PAT TM LIST", {Named({{"TEAM", "2"}})}),
            "Remote procedure 'SC BLD PAT TM LIST' needs FROMTEAM.");
  EXPECT_EQ(clerk_->ErrorOf("SC BLD PAT APT LIST",
                            {Named({{"CLINIC", "1"}, {"BEGIN", "JAN 1"}, {"END", "3240101"}})}),
            "Remote procedure 'SC BLD PAT APT LIST': BEGIN \"JAN 1\" is not a date.");
  EXPECT_EQ(
      clerk_->ErrorOf("SCMC BLD POS PAT LIST", {Named({{"FROMPOS", "1"}, {"ASSIGNSTAT", "3"}})}),
      "Remote procedure 'SCMC BLD POS PAT LIST' takes ASSIGNSTAT 0 (assigned), 1 "
      "(discharged) or 2 (both).");
  Built b = Build(*clerk_, "SC BLD PAT TM LIST", {{"FROMTEAM", "1"}, {"TEAM", "2"}});
  EXPECT_EQ(clerk_->ErrorOf(
                "SC GET PAT BLOCK",
                {Named({{"JOBID", "SCTEAM"}, {"JOB", b.job}, {"BSTART", "0"}, {"BEND", "200"}})}),
            "Remote procedure 'SC GET PAT BLOCK': BSTART \"0\" is not an entry number.");
}

TEST_F(FixtureLists, AJobIsReadOnlyWithItsKindAndOnlyInTheSessionThatBuiltIt) {
  Built b = Build(*clerk_, "SC BLD PAT TM LIST", {{"FROMTEAM", "1"}, {"TEAM", "2"}});
  ASSERT_EQ(b.total, 5);
  EXPECT_EQ(clerk_->ErrorOf("SC GET PAT BLOCK", {Block("SCPOS", b.job, 1, 200)}),
            "The patient list " + b.job + " is not a SCPOS list; build it again.");
  AppSession admin(*server_, "ZEPA,ADMIN");
  EXPECT_EQ(admin.ErrorOf("SC GET PAT BLOCK", {Block("SCTEAM", b.job, 1, 200)}), kGone);
  EXPECT_EQ(clerk_->ErrorOf("SC GET PAT BLOCK", {Block("SCTEAM", "999", 1, 200)}), kGone);
  // Not even its user reads it from another connection; its session still does.
  AppSession clerk_again(*server_, "ZEPA,CLERK");
  EXPECT_EQ(clerk_again.ErrorOf("SC GET PAT BLOCK", {Block("SCTEAM", b.job, 1, 200)}), kGone);
  EXPECT_EQ(ReadBlock(*clerk_, "SCTEAM", b.job, 1, 200).size(), 5u);
}

TEST_F(FixtureLists, SelectionJobsTakeTheKeysOfTheCallersPatients) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  std::string assign = clerk_->First("SC BLD PAT LIST", {Literal("\"[Start]\"")});
  std::string reassign = clerk_->First("SCMC BLD REASSIGN PAT LIST", {Literal("\"[Start]\"")});
  ASSERT_NE(assign, "0");
  ASSERT_NE(assign, reassign);
  struct Case {
    AppSession* s;
    const char* procedure;
    std::string literal;
    const char* answer;
  } cases[] = {
      {clerk_.get(), "SC BLD PAT LIST", assign + "^1", "1"},
      {clerk_.get(), "SC BLD PAT LIST", assign + "^1", "1"},  // again: kept once
      {clerk_.get(), "SC BLD PAT LIST", assign + "^999", "0"},
      {clerk_.get(), "SC BLD PAT LIST", assign + "^", "0"},
      {clerk_.get(), "SC BLD PAT LIST", "[Start]", "0"},
      {clerk_.get(), "SC BLD PAT LIST", "12345^1", "0"},
      {clerk_.get(), "SC BLD PAT LIST", reassign + "^1", "0"},  // a job of the other kind
      {&admin, "SC BLD PAT LIST", assign + "^2", "0"},          // another user's job
      // Reassignment keys: ADAMS [1] with her team assignment [1], BAKER [2] with his RED
      // RESIDENT assignment [3]; ADAMS's assignment is not BAKER's.
      {clerk_.get(), "SCMC BLD REASSIGN PAT LIST", reassign + "^1^1", "1"},
      {clerk_.get(), "SCMC BLD REASSIGN PAT LIST", reassign + "^2^3", "1"},
      {clerk_.get(), "SCMC BLD REASSIGN PAT LIST", reassign + "^2^1", "0"},
      {clerk_.get(), "SCMC BLD REASSIGN PAT LIST", reassign + "^2", "0"},
      {clerk_.get(), "SCMC BLD REASSIGN PAT LIST", reassign + "^999^1", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.s->First(c.procedure, {Literal(c.literal)}), c.answer) << c.literal;
}

// Entries written after the fixture's: RED TEAM [1] patients stay where they are.
class ChangedAssignments : public FixtureLists {};

TEST_F(ChangedAssignments, PositionListsFollowTheAssignmentStatusAndNoTeamListFindsItsPatients) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  auto file = [&](const std::string& mode, std::vector<std::pair<std::string, std::string>> v) {
    wire::Param values{wire::Kind::List, "", {}};
    for (const auto& [n, line] : v) values.list.emplace_back(n, line);
    Lines filed = admin.Lines("DDR FILER", {Literal(mode), values, Literal("")});
    EXPECT_EQ(filed.at(0), "[Data]");
    return filed.size() > 1 ? Piece(filed[1], "^", 2) : "";
  };
  // JONES [11] leaves RED PHYSICIAN on 03/01/2024.
  file("EDIT", {{"1", "404.43^.04^6,^3240301"}});
  auto position = [&](const char* status, const char* from, const char* to) {
    return Column(
        Listed(*clerk_, "SCMC BLD POS PAT LIST", "SCPOS",
               {{"FROMPOS", "1"}, {"FROMDATE", from}, {"TODATE", to}, {"ASSIGNSTAT", status}}),
        1);
  };
  EXPECT_EQ(position("0", "3240401", "3240401"), Lines{"1"});
  EXPECT_EQ(position("1", "3240201", "3240331"), Lines{"11"});
  EXPECT_EQ(position("1", "3240301", "3240331"), Lines{});  // gone on the range's first day
  EXPECT_EQ(position("2", "3240201", "3240401"), (Lines{"1", "11"}));
  EXPECT_EQ(position("2", "3240301", "9999999"), Lines{"1"});
  EXPECT_EQ(Piece(Listed(*clerk_, "SCMC BLD POS PAT LIST", "SCPOS",
                         {{"FROMPOS", "1"},
                          {"FROMDATE", "3240201"},
                          {"TODATE", "3240331"},
                          {"ASSIGNSTAT", "1"}})
                      .at(0),
                  "^", 6),
            "03/01/2021 to 03/01/2024");

  // EVANS [5] joins EMPTY TEAM [4] for primary care in February 2024 only, and keeps the
  // primary-care role in RED VACANT [4] from 02/01/2024.
  std::string team_assignment = file("ADD", {{"1", "404.42^.01^+1,^5"},
                                             {"2", "404.42^.02^+1,^3240201"},
                                             {"3", "404.42^.03^+1,^4"},
                                             {"4", "404.42^.08^+1,^1"}});
  std::string position_assignment = file("ADD", {{"1", "404.43^.01^+1,^" + team_assignment},
                                                 {"2", "404.43^.02^+1,^4"},
                                                 {"3", "404.43^.03^+1,^3240201"},
                                                 {"4", "404.43^.05^+1,^1"}});
  file("EDIT", {{"1", "404.42^.09^" + team_assignment + ",^3240301"}});
  EXPECT_EQ(Listed(*clerk_, "SC BLD NOPC TM LIST", "SCPCNO", {{"DATE", "-1"}, {"TEAM", "2"}}),
            Lines{"5^EVANS,GRACE^" + position_assignment + "^3240201^^RED VACANT"});
  for (const char* date : {"3240131", "3240215"})
    EXPECT_EQ(Listed(*clerk_, "SC BLD NOPC TM LIST", "SCPCNO", {{"DATE", date}, {"TEAM", "2"}}),
              Lines{})
        << date;
  EXPECT_EQ(Listed(*clerk_, "SC BLD NOPC TM LIST", "SCPCNO",
                   {{"DATE", "-1"}, {"TEAM", "1"}, {"POSITION", "4"}}),
            Lines{});
}

// The clinic list reads a clinic's index of enrollments, which the filer keeps as enrollments
// are added, moved to another clinic and deleted.
TEST_F(ChangedAssignments, TheClinicListFollowsEnrollmentsAsTheyAreFiled) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  auto file = [&](const std::string& mode, const std::string& line) {
    wire::Param values{wire::Kind::List, "", {{"1", line}}};
    Lines filed = admin.Lines("DDR FILER", {Literal(mode), values, Literal("")});
    EXPECT_EQ(filed.at(0), "[Data]") << line;
    return filed.size() > 1 ? Piece(filed[1], "^", 2) : "";
  };
  auto clinic = [&](const char* ien) {
    return Column(
        Listed(*clerk_, "SC BLD PAT CLN LIST", "SCCLPT", {{"CLINIC", ien}, {"TEAM", "4"}}), 1);
  };
  // DIAZ [4] is enrolled in RED CLINIC [1], then moved to BLUE CLINIC [2], then unenrolled.
  std::string enrollment = file("ADD", "2.001^.01^+1,4,^1");
  EXPECT_EQ(clinic("1"), (Lines{"1", "2", "4"}));
  file("EDIT", "2.001^.01^" + enrollment + ",4,^2");
  EXPECT_EQ(clinic("1"), (Lines{"1", "2"}));
  EXPECT_EQ(clinic("2"), (Lines{"3", "4"}));
  file("EDIT", "2.001^.01^" + enrollment + ",4,^@");
  EXPECT_EQ(clinic("2"), Lines{"3"});

  // A patient enrolled twice is listed once, with the earlier enrollment: ADAMS [1] gets a
  // second RED CLINIC enrollment from 01/01/2000, before her first, then a third after both.
  std::string earliest = file("ADD", "2.001^.01^+1,1,^1");
  file("EDIT", "2.001^.03^" + earliest + ",1,^3000101");
  std::string later = file("ADD", "2.001^.01^+1,1,^1");
  file("EDIT", "2.001^.03^" + later + ",1,^3290101");
  Lines red = Listed(*clerk_, "SC BLD PAT CLN LIST", "SCCLPT", {{"CLINIC", "1"}, {"TEAM", "4"}});
  EXPECT_EQ(Column(red, 1), (Lines{"1", "2"}));
  EXPECT_EQ(Piece(red.at(0), "^", 3) + "^" + Piece(red.at(0), "^", 4), earliest + "^3000101");
  file("EDIT", "2.001^.01^" + earliest + ",1,^@");
  file("EDIT", "2.001^.01^" + later + ",1,^@");
}

// A database whose enrollments were filed before the clinics' index existed gets the index
// built when the server starts.
TEST(ClinicIndex, IsBuiltAtStartForEnrollmentsFiledBeforeIt) {
  ServerProcess server;
  ASSERT_EQ(server.Kill(SIGTERM), 0);
  {
    store::Database db(server.dbPath());
    store::Database::Lease lease = db.Acquire();
    store::Globals globals(*lease);
    globals.Kill({"DPT", {"ACLN"}});
    globals.Kill({"ZEPA", {"INDEX"}});
  }
  server.Restart();
  AppSession clerk(server, "ZEPA,CLERK");
  EXPECT_EQ(
      Column(Listed(clerk, "SC BLD PAT CLN LIST", "SCCLPT", {{"CLINIC", "1"}, {"TEAM", "2"}}), 1),
      (Lines{"1", "2"}));
}

// Who has the primary-care role but no primary-care team on `day`, found the slow way: every
// position assignment of the database, judged with the patient's team assignments.
std::set<std::string> NoTeamByFullWalk(const std::string& db_path, const std::string& day) {
  store::Database db(db_path);
  store::Database::Lease lease = db.Acquire();
  store::Globals g(*lease);
  auto zero = [&](const char* file, const std::string& ien) {
    return g.Get({"SCPT", {file, ien, "0"}}).value_or("");
  };
  auto in_force = [&](const std::string& node, int from, int to) {
    std::string begin = Piece(node, "^", from), end = Piece(node, "^", to);
    return !begin.empty() && std::stod(begin) <= std::stod(day) &&
           (end.empty() || std::stod(day) < std::stod(end));
  };
  std::set<std::string> patients;
  const dd::Dictionary& dict = dd::StandardDictionary();
  dd::EntryNumbers(g, dd::TopLevelRoot(dict, "404.43"), false, std::nullopt,
                   [&](const std::string& ien) {
                     std::string role = zero("404.43", ien);
                     if (Piece(role, "^", 5) != "1" || !in_force(role, 3, 4)) return true;
                     std::string dfn = Piece(zero("404.42", Piece(role, "^", 1)), "^", 1);
                     bool team = false;
                     dd::IndexScan(g, dd::TopLevelRoot(dict, "404.42").Child("B"), false)
                         .Entries(dfn, std::nullopt, [&](const std::string& t) {
                           std::string a = zero("404.42", t);
                           team = team || (Piece(a, "^", 8) == "1" && in_force(a, 2, 9));
                           return true;
                         });
                     if (!dfn.empty() && !team) patients.insert(dfn);
                     return true;
                   });
  return patients;
}

// Writes an entry with its index nodes but nothing else, as a server from before the index of
// uncovered primary-care roles left it.
void WriteAsAnOlderServer(store::Globals& g, const char* file, const std::string& ien,
                          const std::string& zero) {
  const dd::Dictionary& dict = dd::StandardDictionary();
  dd::FileLocation where = *dd::Locate(dict, *dict.Find(file), {});
  g.Set(where.root.Child(ien).Child("0"), zero);
  for (const dd::IndexNode& n :
       dd::IndexNodes(dd::RecordView(dict, g, where, ien, dd::ClockNow(false))))
    g.Set(n.ref, n.value);
}

// The list walks an index of the position assignments whose time the patient's primary-care
// teams do not wholly cover, which the filer keeps and the server builds for an older database.
// It must name whom the walk of every position assignment names, on every day around the edges
// of these assignments. RED VACANT [4] is a primary-care position of RED TEAM [1]; EMPTY TEAM [4]
// is primary care; GOLD TEAM [3] (the target) has nobody.
TEST(NoPrimaryCareTeamList, NamesWhomTheWalkOfEveryPositionAssignmentNames) {
  ServerProcess server;
  auto admin = std::make_unique<AppSession>(server, "ZEPA,ADMIN");
  auto clerk = std::make_unique<AppSession>(server, "ZEPA,CLERK");
  const std::string today = dd::InternalDate(dd::ClockNow(false));
  auto same_as_walk = [&](const std::string& step) {
    for (std::string day :
         {"3231231", "3240101", "3240131", "3240201", "3240215", "3240301", "3240331", "3240401",
          "3240402", "3240501", "3290531", "3290601", "3291231", "3300101", "9999999", "-1"}) {
      Lines listed = Column(
          Listed(*clerk, "SC BLD NOPC TM LIST", "SCPCNO", {{"DATE", day}, {"TEAM", "3"}}), 1);
      EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
                NoTeamByFullWalk(server.dbPath(), day == "-1" ? today : day))
          << step << ", on " << day;
    }
  };
  auto file = [&](const Lines& lines) {
    wire::Param values{wire::Kind::List, "", {}};
    for (size_t i = 0; i < lines.size(); ++i)
      values.list.emplace_back(std::to_string(i + 1), lines[i]);
    Lines filed = admin->Lines("DDR FILER", {Literal("EDIT"), values, Literal("")});
    EXPECT_EQ(filed.at(0), "[Data]") << lines.front() << ": " << filed.back();
    return filed.size() > 1 ? Piece(filed[1], "^", 2) : "";
  };
  auto team = [&](const char* dfn, const char* team, const char* from) {
    return file({std::string("404.42^.01^+1,^") + dfn, std::string("404.42^.02^+1,^") + from,
                 std::string("404.42^.03^+1,^") + team, "404.42^.08^+1,^1"});
  };
  auto role = [&](const std::string& team_assignment, const char* from) {
    return file({"404.43^.01^+1,^" + team_assignment, "404.43^.02^+1,^4",
                 std::string("404.43^.03^+1,^") + from, "404.43^.05^+1,^1"});
  };
  // Only the uncovered roles are indexed: what the list reads follows them, not the site.
  auto indexed = [&] {
    store::Database db(server.dbPath());
    store::Database::Lease lease = db.Acquire();
    store::Globals g(*lease);
    std::set<std::string> patients;
    dd::IndexScan(g, dd::PrimaryCareGapsRoot(dd::StandardDictionary()), false)
        .All(std::nullopt, [&](const std::string& dfn) { return patients.insert(dfn).second; });
    return patients;
  };
  same_as_walk("the fixture");

  // EVANS [5]: the team is left on 03/01/2024, the role kept.
  std::string evans = team("5", "4", "3240201");
  role(evans, "3240201");
  file({"404.42^.09^" + evans + ",^3240301"});
  // EVERS [6]: a second primary-care team takes over the day the first ends, then a day late.
  std::string evers = team("6", "4", "3240101");
  role(evers, "3240101");
  file({"404.42^.09^" + evers + ",^3240401"});
  std::string evers_next = team("6", "1", "3240401");
  same_as_walk("a second team from the day the first ends");
  file({"404.42^.02^" + evers_next + ",^3240402"});
  // GARCIA [8]: from 06/01/2029 in the role, from 01/01/2030 on the team.
  role(team("8", "4", "3300101"), "3290601");
  // KING [12]: the covering team is deleted.
  std::string king = team("12", "4", "3240101");
  std::string king_role = role(king, "3240101");
  file({"404.42^.09^" + king + ",^3240201"});
  std::string king_next = team("12", "1", "3240201");
  same_as_walk("assignments filed");
  file({"404.42^.01^" + king_next + ",^@"});
  same_as_walk("the covering team deleted");
  // The role moves to HUGHES [9], whose team covers it, and is deleted.
  file({"404.43^.01^" + king_role + ",^" + team("9", "4", "3240101")});
  same_as_walk("the role moved to another patient");
  EXPECT_EQ(indexed(), (std::set<std::string>{"5", "6", "8"}));
  file({"404.43^.01^" + king_role + ",^@"});
  same_as_walk("the role deleted");

  // A database from before the index: LOPEZ [13] holds the role under a team assignment that is
  // not primary care, MORRIS [14] under one that is.
  admin.reset();
  clerk.reset();
  ASSERT_EQ(server.Kill(SIGTERM), 0);
  {
    store::Database db(server.dbPath());
    store::Database::Lease lease = db.Acquire();
    store::Globals g(*lease);
    WriteAsAnOlderServer(g, "404.42", "901", "13^3240101^1^^^^^99");
    WriteAsAnOlderServer(g, "404.43", "901", "901^4^3240101^^1");
    WriteAsAnOlderServer(g, "404.42", "902", "14^3240101^4^^^^^1");
    WriteAsAnOlderServer(g, "404.43", "902", "902^4^3240101^^1");
    g.Kill(dd::PrimaryCareGapsRoot(dd::StandardDictionary()));
    g.Kill({"ZEPA", {"INDEX"}});
  }
  server.Restart();
  clerk = std::make_unique<AppSession>(server, "ZEPA,CLERK");
  same_as_walk("an older database");
  EXPECT_EQ(indexed(), (std::set<std::string>{"5", "6", "8", "13"}));
}

// The lists seed: ZZ LIST TEAM [6] with ZZ LIST POSITION [7] and 450 patients.
TEST(PatientBlocks, BlocksAreReadByEntryNumberUpTo200AtATime) {
  ServerProcess server({"--seed", "lists", "--seed-number", "450"});
  AppSession clerk(server, "ZEPA,CLERK");
  Built b = Build(clerk, "SCMC BLD TEAM PAT LIST",
                  {{"BEGIN", "-1"}, {"END", "-1"}, {"TEAM", "6"}, {"FROMTEAM", "6"}});
  ASSERT_EQ(b.total, 450);
  struct Case {
    int first, last;
    size_t lines;
    const char* first_name;
  } cases[] = {
      {1, 200, 200, "LISTPATIENT,A00001"},
      {201, 400, 200, "LISTPATIENT,A00201"},
      {401, 600, 50, "LISTPATIENT,A00401"},
      {601, 800, 0, ""},
      {450, 450, 1, "LISTPATIENT,A00450"},
      {1, 1000, 200, "LISTPATIENT,A00001"},
      {300, 299, 0, ""},
  };
  for (const Case& c : cases) {
    Lines block = ReadBlock(clerk, "SCTEAM", b.job, c.first, c.last);
    EXPECT_EQ(block.size(), c.lines) << c.first;
    EXPECT_EQ(Piece(block.empty() ? "" : block[0], "^", 2), c.first_name) << c.first;
  }
  Lines last = ReadBlock(clerk, "SCTEAM", b.job, 401, 600);
  EXPECT_EQ(Piece(last.back(), "^", 2), "LISTPATIENT,A00450");
  EXPECT_EQ(Piece(last.back(), "^", 4), "3240102");
  // The position's list and the clinic's hold the same patients.
  Built pos = Build(clerk, "SC BLD PAT POS LIST", {{"FROMPOS", "7"}, {"TEAM", "1"}});
  EXPECT_EQ(pos.total, 450);
  EXPECT_EQ(Build(clerk, "SC BLD PAT CLN LIST", {{"CLINIC", "4"}, {"TEAM", "6"}}).total, 0);
  EXPECT_EQ(Build(clerk, "SC BLD PAT CLN LIST", {{"CLINIC", "4"}, {"TEAM", "1"}}).total, 450);
  // Seven of them hold the primary-care role under a team assignment that is not primary care.
  EXPECT_EQ(Build(clerk, "SC BLD NOPC TM LIST", {{"DATE", "-1"}, {"TEAM", "1"}}).total, 7);
}

// A job is its session's alone, and goes when the session ends, however it ends; another
// session's stay.
TEST(PatientListJobsStore, JobsBelongToTheSessionThatOpenedThem) {
  using Outcome = rpc::PatientListJobs::Outcome;
  rpc::PatientListJobs jobs;
  store::LockTable locks;
  auto first = std::make_unique<rpc::SessionState>(1, "127.0.0.1", locks, jobs);
  rpc::SessionState second(2, "127.0.0.1", locks, jobs);
  const rpc::PatientListJobs::Owner mine{1, first->id}, same_user_elsewhere{1, second.id};
  std::string list = jobs.Open("SCTEAM", mine, {"a", "b"});
  std::string selection = jobs.Open("SELECT", mine);
  std::string kept = jobs.Open("SCTEAM", same_user_elsewhere, {"c"});
  Lines out;
  EXPECT_EQ(jobs.Read(list, "SCTEAM", mine, 1, 200, out), Outcome::Ok);
  EXPECT_EQ(out, (Lines{"a", "b"}));
  EXPECT_EQ(jobs.Read(list, "SCTEAM", same_user_elsewhere, 1, 200, out), Outcome::Unknown);
  EXPECT_EQ(jobs.Append(selection, "SELECT", same_user_elsewhere, "1"), Outcome::Unknown);
  first.reset();
  EXPECT_EQ(jobs.Read(list, "SCTEAM", mine, 1, 200, out), Outcome::Unknown);
  EXPECT_EQ(jobs.Append(selection, "SELECT", mine, "1"), Outcome::Unknown);
  EXPECT_EQ(jobs.Read(kept, "SCTEAM", same_user_elsewhere, 1, 200, out), Outcome::Ok);
  EXPECT_EQ(out, (Lines{"c"}));
}

// The store's capacity is in bytes: room for two lists of four entries and an empty selection
// job, less one byte.
TEST(PatientListJobsStore, TheLeastRecentlyUsedJobsGiveWayWhenTheCapacityIsReached) {
  using Outcome = rpc::PatientListJobs::Outcome;
  using Jobs = rpc::PatientListJobs;
  const rpc::EntryList four{"a", "b", "c", "d"};
  const size_t list = Jobs::kJobBytes + four.Bytes();
  const size_t selection = Jobs::kJobBytes + rpc::EntryList().Bytes();
  Jobs jobs(2 * list + selection - 1);
  const Jobs::Owner me{1, 1}, other{2, 2};
  std::string first = jobs.Open("SCTEAM", me, four);
  std::string second = jobs.Open("SCTEAM", me, {"e", "f", "g", "h"});
  Lines out;
  ASSERT_EQ(jobs.Read(first, "SCTEAM", me, 2, 3, out), Outcome::Ok);  // now the later used
  EXPECT_EQ(out, (Lines{"b", "c"}));
  std::string third = jobs.Open("SELECT", me);
  EXPECT_EQ(jobs.Read(second, "SCTEAM", me, 1, 200, out), Outcome::Unknown);
  EXPECT_EQ(jobs.Read(first, "SCTEAM", me, 1, 200, out), Outcome::Ok);
  // The selection job fills what is left: as many one-character keys as fit, each held once.
  const size_t fit = (list - 1) / (2 + Jobs::kAppendedBytes);
  ASSERT_GE(fit, 2u);
  Lines keys;
  for (size_t k = 1; k <= fit; ++k) {
    keys.push_back(std::string(1, static_cast<char>('0' + k)));
    EXPECT_EQ(jobs.Append(third, "SELECT", me, keys.back()), Outcome::Ok) << k;
    EXPECT_EQ(jobs.Append(third, "SELECT", me, keys.back()), Outcome::Ok) << k;  // held once
  }
  EXPECT_EQ(jobs.Append(third, "SELECT", me, "x"), Outcome::Unknown);
  EXPECT_EQ(jobs.Take(third, "SELECT", other, out), Outcome::Unknown);
  EXPECT_EQ(jobs.Take(third, "SCTEAM", me, out), Outcome::OtherKind);
  ASSERT_EQ(jobs.Take(third, "SELECT", me, out), Outcome::Ok);
  EXPECT_EQ(out, keys);
  EXPECT_EQ(jobs.Take(third, "SELECT", me, out), Outcome::Unknown);
  // Taking gave its room back; a list larger than the whole store is not held at all.
  EXPECT_NE(jobs.Open("SCPOS", me, {"v", "w", "x", "y"}), "");
  rpc::EntryList huge;
  for (size_t i = 0; i < 2 * list; ++i) huge.Add("p");
  EXPECT_EQ(jobs.Open("SCPOS", me, std::move(huge)), "");
  EXPECT_EQ(jobs.Read(first, "SCTEAM", me, 1, 200, out), Outcome::Ok);
}

// A list put in order reads its lines in that order, without those left out; a line added
// afterwards comes last; an order naming a line the list does not hold is refused.
TEST(EntryListOrder, ReadsInTheOrderGivenAndAddsAfterIt) {
  rpc::EntryList list{"a", "bb", "c", "dd"};
  list.Reorder({3, 0, 2});
  list.Add("e");
  EXPECT_EQ(list.Strings(), (Lines{"dd", "a", "c", "e"}));
  EXPECT_EQ(list.Added(1), "bb");
  EXPECT_THROW(list.Reorder({5}), std::out_of_range);
  EXPECT_EQ(list.Strings(), (Lines{"dd", "a", "c", "e"}));
}

// Lines that would cross from one block to the next, a line larger than a block and empty
// lines read back as they were added, and a short list takes no whole block.
TEST(EntryListOrder, LinesReadBackWholeAcrossBlocks) {
  constexpr size_t kBlock = rpc::EntryList::kBlockBytes;
  const size_t lengths[] = {kBlock - 3, 5, 0, 7, kBlock + 10, 1, 0, kBlock / 2, kBlock / 2 + 1, 2};
  rpc::EntryList list;
  Lines added;
  for (size_t i = 0; i < std::size(lengths); ++i) {
    added.push_back(std::string(lengths[i], static_cast<char>('a' + i)));
    list.Add(added.back());
  }
  EXPECT_EQ(list.Strings(), added);
  rpc::EntryList small{"a", "b"};
  EXPECT_LT(small.Bytes(), size_t{4096});
}

}  // namespace
}  // namespace zepa::test
