// The report procedures: who may read, save and delete a query, the refusals of printing, and
// what the printed reports hold on the fixture's data.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "server/store/database.h"
#include "server/store/globals.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Builds the text of a report query as a client sends it. Piece 4 of the header and the report
// title in the second line go together in the queries printed here: 1 with TEAM PATIENT LISTING, 2
// with POSITION ASSIGNMENT SUMMARY, 3 with TEAM PROFILE, 5 with PRACTITIONER PATIENT LISTING. A
// selection is written as name, kind and entry number, as in RED TEAM^TEAM^1.
struct QueryText {
  // A first piece of +1 asks for a new entry, while a plain number points at a stored query. A
  // test that overrides the header alone therefore sends a new private query of ZEPA,ADMIN.
  std::string header = "TEST QUERY^1^1^1", second = "+1^ZEPA,ADMIN^PRIVATE^TEAM PATIENT LISTING";
  std::vector<std::string> fields = {}, selections = {};

  wire::Param Param() const {
    std::vector<std::string> lines = {header, second, "[Description]", "$$END", "[Fields]"};
    lines.insert(lines.end(), fields.begin(), fields.end());
    lines.insert(lines.end(), {"$$END", "[Selections]"});
    lines.insert(lines.end(), selections.begin(), selections.end());
    lines.push_back("$$END");
    wire::Param p{wire::Kind::List, "", {}};
    // Subscripts count from 1. An empty line goes out as the single character \x01 instead of an
    // empty value.
    for (size_t i = 0; i < lines.size(); ++i)
      p.list.emplace_back(std::to_string(i + 1), lines[i].empty() ? "\x01" : lines[i]);
    return p;
  }
};

// One server and one print folder serve the whole suite, so whatever a test saves or prints is
// still there for the next one. Tests that need their own limits, or task numbers starting at 1,
// start a ServerProcess of their own instead.
class ReportsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running side by side out of each other's folders. The
    // path must be set before the server starts, since it is passed on its command line.
    prints_ =
        std::filesystem::temp_directory_path() / ("zepa-prints-" + std::to_string(::getpid()));
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{"--print-dir", prints_});
  }
  static void TearDownTestSuite() {
    // The server goes before its folder, so that the folder is not removed under a server still
    // using it.
    server_.reset();
    std::filesystem::remove_all(prints_);
  }

  // Prints the query on ZEPA PRINTER now and returns the printed text once the task wrote it.
  static std::string Printed(AppSession& s, const QueryText& q) { return Printed(s, q, prints_); }

 public:
  // Taking the folder as an argument lets this serve a server other than the suite's.
  static std::string Printed(AppSession& s, const QueryText& q,
                             const std::filesystem::path& prints) {
    // An empty date and time mean now. The answer is the task number, which also names the printed
    // file.
    std::string task = s.First("SCRP REPORT PRINT",
                               {Literal("ZEPA PRINTER"), Literal(""), Literal(""), q.Param()});
    // A refusal begins with "0^", which stoi reads as 0, so it fails here with the answer shown.
    EXPECT_GT(std::stoi(task), 0) << task;
    std::filesystem::path file = prints / "ZEPA PRINTER" / (task + ".txt");
    // Waits at most 500 times 20 ms, ten seconds. If the file never comes, the text returned is
    // empty and the caller's searches fail instead of the test hanging.
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 protected:
  static inline std::filesystem::path prints_;
  static inline std::unique_ptr<ServerProcess> server_;
};

// A query the fixture can print: the summary of RED TEAM.
const QueryText kSummary{.header = "SUMMARY^1^1^2",
                         .second = "+1^ZEPA,ADMIN^PRIVATE^POSITION ASSIGNMENT SUMMARY",
                         .selections = {"RED TEAM^TEAM^1"}};

// Queues the query on ZEPA PRINTER to run on the date (internal) and time; the answer.
Lines PrintOn(AppSession& s, const std::string& date, const std::string& time,
              const QueryText& q = kSummary) {
  // A queued task answers with its number on the first line. A refusal answers "0^n^SCRP REPORT
  // PRINT" followed by n lines of reasons.
  return s.Lines("SCRP REPORT PRINT",
                 {Literal("ZEPA PRINTER"), Literal(date), Literal(time), q.Param()});
}

// Dates are written as year less 1700, month and day: 350 + 1700 is 2050, so this is 12/31/2050. A
// task queued for it stays in the queue and keeps counting against the bounds.
constexpr const char* kFarDay = "3501231";  // a run date the tests never reach

TEST_F(ReportsTest, QueriesAreReadByAllWhenPublicAndChangedByTheirOwnerOnly) {
  AppSession clerk(*server_, "ZEPA,CLERK");
  EXPECT_TRUE(clerk.Lines("SCRP QUERY GETRECORD", {Literal("1")}).empty());  // private
  EXPECT_EQ(clerk.First("SCRP QUERY GETRECORD", {Literal("2")}), "ALL TEAMS^1^2^1^3240105");

  // The text names the clerk as owner but points at entry 1, the private query that could not be
  // read above. The refusal must follow the stored owner, not the one sent.
  QueryText theirs{.header = "MY RED TEAM LIST^2^1^1", .second = "1^ZEPA,CLERK^PRIVATE^"};
  auto refused = clerk.Lines("SCRP QUERY SAVE", {theirs.Param()});
  EXPECT_EQ(refused.at(0), "0^1^SCRP QUERY SAVE");
  EXPECT_EQ(refused.at(1), "The query MY RED TEAM LIST belongs to another user.");
  EXPECT_EQ(clerk.Lines("SCRP QUERY DELETE", {theirs.Param()}).at(1),
            "A query is deleted by its owner only.");
  // The reverse case: a new entry, which no one owns yet, sent by the clerk with ZEPA,ADMIN as its
  // owner.
  QueryText forSomeoneElse{.header = "CLERK QUERY^1^1^1"};
  EXPECT_EQ(clerk.Lines("SCRP QUERY SAVE", {forSomeoneElse.Param()}).at(1),
            "A query is saved by its owner only.");

  AppSession admin(*server_, "ZEPA,ADMIN");
  QueryText twin{.header = "ALL TEAMS^1^1^1"};
  EXPECT_EQ(admin.Lines("SCRP QUERY SAVE", {twin.Param()}).at(1),
            "Query with the same name found for user.");
  // The caret separates the pieces, so a name holding one would push every later piece of the
  // header one place on.
  QueryText caret{.header = "A^B^1^1^1"};
  EXPECT_EQ(admin.Lines("SCRP QUERY SAVE", {caret.Param()}).at(1),
            "The query name may not contain \"^\".");
}

// ZEPA,ADMIN's private MY RED TEAM LIST [1] is as absent to the clerk in the generic readers as
// it is to "SCRP QUERY GETRECORD"; the public ALL TEAMS [2] is there for both.
TEST_F(ReportsTest, AnotherUsersPrivateQueryIsHiddenFromTheGenericReaders) {
  AppSession clerk(*server_, "ZEPA,CLERK"), admin(*server_, "ZEPA,ADMIN");
  auto node = [](AppSession& s, const char* ref) {
    return s.First("SC GLOBAL NODE", {Literal(ref)});
  };
  // The third answer line is either the value of the field or the start of the error block, so one
  // accessor serves both outcomes.
  auto gets = [](AppSession& s, const char* iens) {
    return s
        .Lines("DDR GETS ENTRY DATA",
               {Named({{"FILE", "404.95"}, {"IENS", iens}, {"FIELDS", ".01"}, {"FLAGS", "I"}})})
        .at(2);
  };
  // Keeps the lines that hold a caret and are not bracketed section marks, and joins their second
  // pieces with commas. An answer without such lines gives an empty string.
  auto listed = [](AppSession& s, const char* file, const std::string& screen) {
    std::vector<std::string> lines =
        s.Lines("DDR LISTER",
                {Named({{"FILE", file}, {"FIELDS", ".01"}, {"FLAGS", "P"}, {"SCREEN", screen}})});
    std::vector<std::string> names;
    for (const std::string& l : lines)
      if (l.find('^') != std::string::npos && !l.starts_with("["))
        names.push_back(Piece(l, "^", 2));
    return Join(names, ",");
  };
  auto found = [](AppSession& s) {
    return s.First("DDR FIND1", {Named({{"FILE", "404.95"}, {"VALUE", "MY RED TEAM LIST"}})});
  };
  // The screen reads the private query's zero node while listing the teams.
  const std::string prying = "I $P(^SD(404.95,1,0),U,1)[\"RED\"";

  EXPECT_EQ(node(clerk, "^SD(404.95,1,0)"), "{{0}}");
  // A node deeper in the entry is hidden too, not just its zero node.
  EXPECT_EQ(node(clerk, "^SD(404.95,1,1,1,0)"), "{{0}}");
  EXPECT_EQ(Piece(node(clerk, "^SD(404.95,2,0)"), "^", 1), "ALL TEAMS");
  EXPECT_EQ(Piece(node(admin, "^SD(404.95,1,0)"), "^", 1), "MY RED TEAM LIST");
  EXPECT_EQ(gets(clerk, "1,"), "[BEGIN_diERRORS]");
  EXPECT_EQ(gets(clerk, "2,"), "ALL TEAMS");
  EXPECT_EQ(gets(admin, "1,"), "MY RED TEAM LIST");
  EXPECT_EQ(listed(clerk, "404.95", ""), "ALL TEAMS");
  EXPECT_EQ(listed(admin, "404.95", ""), "ALL TEAMS,MY RED TEAM LIST");
  EXPECT_EQ(found(clerk), "0");
  EXPECT_EQ(found(admin), "1");
  // The screen does not depend on the team, so it would pass all teams or none and so tell the
  // clerk whether the hidden name contains RED. The listing has to end in an error instead.
  EXPECT_EQ(
      clerk
          .Lines(
              "DDR LISTER",
              {Named({{"FILE", "404.51"}, {"FIELDS", ".01"}, {"FLAGS", "P"}, {"SCREEN", prying}})})
          .at(0),
      "[BEGIN_diERRORS]");
  // The same screen works for the owner, which shows that the clerk's error comes from the hidden
  // query and not from the screen's syntax.
  EXPECT_NE(listed(admin, "404.51", prying), "");
}

TEST_F(ReportsTest, PrintingRefusesWhatCannotBePrinted) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  // No selection is given. With the empty printer name and the hour 25 below, the request has
  // three faults, and all are reported in one answer.
  QueryText profile{.header = "PROFILE^1^1^3", .second = "+1^ZEPA,ADMIN^PRIVATE^TEAM PROFILE"};
  auto refused = admin.Lines("SCRP REPORT PRINT",
                             {Literal(""), Literal("3240105"), Literal("25:00"), profile.Param()});
  EXPECT_EQ(refused.at(0), "0^3^SCRP REPORT PRINT");
  EXPECT_EQ(std::vector<std::string>(refused.begin() + 1, refused.end()),
            (std::vector<std::string>{"At least one TEAM must be selected.", "Select a printer.",
                                      "The run date and time are not a date and a time."}));
}

TEST_F(ReportsTest, ControlCharactersNeverReachThePrintout) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  QueryText sent = kSummary;
  // Only the control characters are dropped: escape, bell and form feed go, while the printable
  // "[2J" after the escape stays, which gives CTRL[2JQUERY.
  sent.header = "CTRL\x1b[2J\x07\x0cQUERY^1^1^2";
  std::string text = Printed(admin, sent);
  EXPECT_NE(text.find("Query: CTRL[2JQUERY"), std::string::npos) << text;
  EXPECT_EQ(text.find_first_of("\x1b\x07\x0c"), std::string::npos) << text;  // one page
}

TEST_F(ReportsTest, PrintedReportsHoldWhatTheDataSays) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  QueryText summary{.header = "SUMMARY^1^1^2",
                    .second = "+1^ZEPA,ADMIN^PRIVATE^POSITION ASSIGNMENT SUMMARY",
                    .selections = {"RED TEAM^TEAM^1"}};
  std::string text = Printed(admin, summary);
  // The padding between columns is part of the expected text, so a change of column widths fails
  // here.
  for (const char* row :
       {"RED NURSE                  REGISTERED NURSE         ",
        "RED PHYSICIAN              PHYSICIAN-PRIMARY CARE   5      2        3", "RED VACANT"})
    EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
  EXPECT_NE(text.find("  4 positions, 5 patient assignments"), std::string::npos) << text;

  QueryText practitioner{.header = "GREEN^1^1^5",
                         .second = "+1^ZEPA,ADMIN^PRIVATE^PRACTITIONER PATIENT LISTING",
                         .selections = {"GREEN,ALICE^PRACTITIONER^5"}};
  text = Printed(admin, practitioner);
  EXPECT_NE(text.find("PRACTITIONER: GREEN,ALICE"), std::string::npos) << text;
  EXPECT_NE(text.find("ADAMS,RUTH"), std::string::npos) << text;
  EXPECT_NE(text.find("JONES,MARY"), std::string::npos) << text;
  EXPECT_NE(text.find("Patients: 2"), std::string::npos) << text;

  // Summary only: the totals without the rows.
  QueryText counts{.fields = {"chkSummary^YES"}, .selections = {"BLUE TEAM^TEAM^2"}};
  text = Printed(admin, counts);
  // A missing name would also be true of an empty printout; the total checked next proves that the
  // report was printed.
  EXPECT_EQ(text.find("CARTER,LENA"), std::string::npos) << text;
  EXPECT_NE(text.find("Patients on BLUE TEAM: 2"), std::string::npos) << text;
}

TEST(PrintQueue, IsBoundedPerUserAndInAllAndInTheSizeOfATask) {
  // ZEPA,ADMIN fills the two places of one user, and the third try is refused without taking a
  // place. The clerk's first task is then the third in all, so the clerk's second meets the
  // server's bound while still under the user's own.
  ServerProcess server({"--print-queue-per-user", "2", "--print-queue", "3"});
  AppSession admin(server, "ZEPA,ADMIN"), clerk(server, "ZEPA,CLERK");
  EXPECT_GT(std::stoi(PrintOn(admin, kFarDay, "10:00").at(0)), 0);
  EXPECT_GT(std::stoi(PrintOn(admin, kFarDay, "10:00").at(0)), 0);
  EXPECT_EQ(PrintOn(admin, kFarDay, "10:00"),
            (Lines{"0^1^SCRP REPORT PRINT",
                   "You have 2 print tasks queued, as many as a user may have; wait until one has "
                   "printed."}));
  EXPECT_GT(std::stoi(PrintOn(clerk, kFarDay, "10:00").at(0)), 0);
  EXPECT_EQ(PrintOn(clerk, kFarDay, "10:00"),
            (Lines{"0^1^SCRP REPORT PRINT",
                   "The server has 3 print tasks queued, as many as it holds; try again later."}));

  // A server with default bounds, so that the size of the query is what decides.
  ServerProcess roomy;
  AppSession other(roomy, "ZEPA,ADMIN");
  // Lines of 900 characters: 76 of them are past the bound, 60 within it.
  auto with_lines = [](size_t n) {
    // Each line is 889 or 890 characters: 76 of them make 67,630, above the 65,536 of 64 KB, and
    // 60 make 53,390.
    QueryText q = kSummary;
    for (size_t i = 0; i < n; ++i)
      q.fields.push_back("txtNote" + std::to_string(i) + "^" + std::string(880, 'X'));
    return q;
  };
  EXPECT_EQ(PrintOn(other, kFarDay, "10:00", with_lines(76)),
            (Lines{"0^1^SCRP REPORT PRINT",
                   "The query text is longer than the 64 KB a print task may hold."}));
  EXPECT_GT(std::stoi(PrintOn(other, kFarDay, "10:00", with_lines(60)).at(0)), 0);
}

// Tasks due at once are taken user by user: one user's burst does not hold up another's task.
TEST(PrintQueue, TheWorkerTakesTheUsersInTurn) {
  // A fresh server numbers its tasks from 1, and the checks below rely on that: 1 to 3 are
  // ZEPA,ADMIN's and 4 is the clerk's.
  ServerProcess server;
  {
    AppSession admin(server, "ZEPA,ADMIN"), clerk(server, "ZEPA,CLERK");
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(PrintOn(admin, kFarDay, "00:00").at(0), std::to_string(i + 1));
    ASSERT_EQ(PrintOn(clerk, kFarDay, "00:01").at(0), "4");
  }
  // The dates are changed while the server is down, so that at its restart the worker finds all
  // four tasks due together.
  server.Kill(SIGTERM);
  {
    // All four fall due long ago, the clerk's last.
    store::Connection c(server.dbPath(), 5000);
    store::Globals g(c);
    for (const char* task : {"1", "2", "3", "4"}) {
      store::GlobalRef node{"%ZTSK", {task, "0"}};
      // A missing node gives too few pieces and stops the test at the check below. Index 2 is the
      // run date; the times stay as queued, so the clerk's 00:01 still sorts after the three at
      // 00:00.
      std::vector<std::string> p = Pieces(g.Get(node).value_or(""), "^");
      ASSERT_GE(p.size(), 5u) << task;
      p[2] = "3200101";
      g.Set(node, Join(p, "^"));
    }
  }
  server.Restart();
  ASSERT_TRUE(LogShows(server, "print task 4 DONE"));
  // All four lines must be in the log before it is read, since a search that finds nothing returns
  // the largest offset and would sort as last.
  for (const char* task : {"1", "2", "3"})
    ASSERT_TRUE(LogShows(server, "print task " + std::string(task) + " DONE"));
  std::string log = ReadLog(server);
  std::vector<std::pair<size_t, std::string>> order;
  // Sorting by offset in the log gives the order in which the tasks finished.
  for (const char* task : {"1", "2", "3", "4"})
    order.emplace_back(log.find("print task " + std::string(task) + " DONE"), task);
  std::sort(order.begin(), order.end());
  // By due time alone task 4 would come fourth. Taken in turn, one of ZEPA,ADMIN's tasks goes
  // first, the clerk's second, and the other two follow.
  EXPECT_EQ(order[1].second, "4") << log;
}

}  // namespace
}  // namespace zepa::test
