// What the server keeps only for a while: bulk runs, mail notices, print tasks and their printed
// files older than the days kept go at start; younger ones, and runs still queued, stay.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "server/store/database.h"
#include "server/store/globals.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

namespace fs = std::filesystem;

TEST(Retention, WhatIsOlderThanTheDaysKeptIsPrunedAtStart) {
  ServerProcess server({"--keep-days", "30"});
  server.Kill(SIGTERM);
  const store::GlobalRef runs{"ZEPA", {"BULK RUN"}}, tasks{"%ZTSK", {}},
      notices{"DPT", {"1", "ZEPA", "MAIL"}};
  {
    store::Connection c(server.dbPath(), 5000);
    store::Globals g(c);
    // Of each kind the first is older than the days kept, the second younger.
    g.Set(runs.Child("1").Child("0"), "1^SC FILE PAT TM ASGN^DONE^3200101.12^1^0");
    g.Set(runs.Child("1").Child("K").Child("1"), "5");
    g.Set(runs.Child("2").Child("0"), "1^SC FILE PAT TM ASGN^DONE^3990101.12^1^0");
    g.Set(notices.Child("1"), "BT^1^3200101.1^1");
    g.Set(notices.Child("2"), "BT^1^3990101.1^1");
    g.Set(tasks.Child("1").Child("0"), "1^ZEPA PRINTER^3200101^00:00^DONE^x");
    g.Set(tasks.Child("1").Child("Q").Child("1"), "query");
    g.Set(tasks.Child("2").Child("0"), "1^ZEPA PRINTER^3990101^00:00^DONE^x");
  }
  fs::path printer = fs::path(server.dbPath()).parent_path() / "prints" / "ZEPA PRINTER";
  fs::create_directories(printer);
  for (const char* name : {"1.txt", "2.txt"}) std::ofstream(printer / name) << "printed";
  fs::last_write_time(printer / "1.txt",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 31));
  fs::last_write_time(printer / "2.txt",
                      fs::file_time_type::clock::now() - std::chrono::hours(24 * 29));

  server.Restart();
  ASSERT_TRUE(LogShows(server,
                       "pruned what is older than 30 days: 1 bulk runs, 1 mail notices, 1 print "
                       "tasks, 1 printed files"));
  server.Kill(SIGTERM);
  store::Connection c(server.dbPath(), 5000);
  store::Globals g(c);
  EXPECT_EQ(g.Data(runs.Child("1")), 0);
  EXPECT_NE(g.Data(runs.Child("2")), 0);
  EXPECT_EQ(g.Data(notices.Child("1")), 0);
  EXPECT_NE(g.Data(notices.Child("2")), 0);
  EXPECT_EQ(g.Data(tasks.Child("1")), 0);
  EXPECT_NE(g.Data(tasks.Child("2")), 0);
  EXPECT_FALSE(fs::exists(printer / "1.txt"));
  EXPECT_TRUE(fs::exists(printer / "2.txt"));
}

}  // namespace
}  // namespace zepa::test
