// When the store cannot take filings, every filing procedure answers in its own form with the
// reason, and nothing acknowledged is lost. Here a reader that holds an old snapshot keeps the
// write-ahead log from being copied into the database, as a database file that cannot be
// written would: the checkpoint's failure is logged, filings are refused once the log passes
// its bound, and the log is truncated once checkpoints work again.
#include <signal.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "server/store/database.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

const store::GlobalRef kNotices{"DPT", {"1", "ZEPA", "MAIL"}};

// A mail notice of ADAMS's [1] team assignment [1]: a small filing.
std::string Notice(AppSession& s) {
  try {
    return s.First("SC PAT ASGN MAILMAN", {Literal("BT^1")});
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(StoreFailure, FilingsAreRefusedInFormWhileTheLogCannotBeCheckpointedAndNoneIsLost) {
  ServerProcess server({"--wal-limit", "1"});
  AppSession clerk(server, "ZEPA,CLERK");
  int acknowledged = 0;
  {
    // The reader's snapshot pins the log: nothing after it can be copied into the database.
    store::Connection reader(server.dbPath(), 5000);
    reader.Execute("BEGIN");
    store::Globals(reader).Get(kNotices);
    std::string answer;
    for (int i = 0; i < 2000 && (answer = Notice(clerk)) == "1"; ++i) ++acknowledged;
    ASSERT_GT(acknowledged, 10) << answer;
    EXPECT_TRUE(LogShows(server, "checkpoint of " + server.dbPath() + " failed: a reader"));
    EXPECT_TRUE(LogShows(server, "refusing filings: the write-ahead log of " + server.dbPath()));

    const std::string why =
        "The database takes no filings now: its write-ahead log has grown past 1 MB";
    for (const char* background : {"0", "1"}) {
      std::string job = clerk.First("SC BLD PAT LIST", {Literal("\"[Start]\"")});
      ASSERT_EQ(clerk.First("SC BLD PAT LIST", {Literal(job + "^5")}), "1");
      Lines bulk = clerk.Lines("SC FILE PAT TM ASGN", {Named({{"JOB", job},
                                                              {"TEAM", "4"},
                                                              {"DATE", "3240105"},
                                                              {"TYPE", "99"},
                                                              {"RESTRICT", "0"},
                                                              {"BKG", background}})});
      ASSERT_EQ(bulk.size(), 3u) << background;
      EXPECT_EQ(bulk[0], "0");
      EXPECT_NE(bulk[2].find(why), std::string::npos) << bulk[2];
    }
    wire::Param query{wire::Kind::List, "", {}};
    int n = 0;
    for (const char* line :
         {"NOTICES^1^1^2", "+1^ZEPA,CLERK^PRIVATE^POSITION ASSIGNMENT SUMMARY", "[Description]",
          "$$END", "[Fields]", "$$END", "[Selections]", "RED TEAM^TEAM^1", "$$END"})
      query.list.emplace_back(std::to_string(++n), line);
    Lines print = clerk.Lines("SCRP REPORT PRINT", {Literal("ZEPA PRINTER"), Literal("3501231"),
                                                    Literal("10:00"), query});
    ASSERT_EQ(print.size(), 2u);
    EXPECT_EQ(print[0], "0^1^SCRP REPORT PRINT");
    EXPECT_NE(print[1].find(why), std::string::npos) << print[1];
    reader.Execute("COMMIT");
  }
  // The reader gone, the next checkpoint copies the log and truncates it.
  EXPECT_TRUE(LogShows(server, "checkpoints of " + server.dbPath() + " work again"));
  EXPECT_EQ(std::filesystem::file_size(server.dbPath() + "-wal"), 0u);
  ASSERT_EQ(Notice(clerk), "1");
  ++acknowledged;

  server.Kill(SIGKILL);
  store::Connection after(server.dbPath(), 5000);
  EXPECT_EQ(store::Globals(after).CountChildren(kNotices), acknowledged);
}

}  // namespace
}  // namespace zepa::test
