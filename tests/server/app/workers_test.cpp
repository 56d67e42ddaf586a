// The server's own workers: a print task or a bulk run whose database cannot be opened stays
// queued and the worker carries on; and sessions work side by side while a bulk run and print tasks
// go (the thread-sanitizer pass of the tests runs this with the server under it).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "server/net/log.h"
#include "server/rpc/bulk_runs.h"
#include "server/rpc/print_tasks.h"
#include "server/store/database.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A worker's database that cannot be opened: its folder is gone. The worker must log and carry
// on, leaving the work queued for a later try.
class GoneDatabase : public ::testing::Test {
 protected:
  GoneDatabase()
      : root_(fs::temp_directory_path() / ("zepa-workers-" + std::to_string(getpid()))),
        log_((fs::create_directories(root_), (root_ / "server.log").string())),
        // No connection is kept idle: the worker opens one of its own.
        db_((root_ / "data" / "zepa.db").string(), {.max_idle_connections = 0}) {}
  ~GoneDatabase() override { fs::remove_all(root_); }

  // Queues through `queue` on a connection opened before the folder goes; the log once it says
  // `text`, or after five seconds.
  std::string LogAfter(const std::function<void(store::Connection&)>& queue,
                       const std::string& text) {
    store::Database::Lease c = db_.Acquire();
    fs::remove_all(root_ / "data");
    queue(*c);
    for (int i = 0; i < 500 && ReadText(root_ / "server.log").find(text) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadText(root_ / "server.log");
  }

  fs::path root_;
  net::Log log_;
  store::Database db_;
};

TEST_F(GoneDatabase, APrintTaskStaysQueued) {
  rpc::PrintTasks tasks(db_, log_, (root_ / "prints").string());
  const std::string text = "print task 1 stays queued, to be tried again in 60 s";
  auto queue = [&](store::Connection& c) {
    tasks.Queue(c, {"1", "ZEPA PRINTER", "3200101", "00:00", {}});
  };
  EXPECT_NE(LogAfter(queue, text).find(text), std::string::npos);
}

TEST_F(GoneDatabase, ABulkRunStaysQueued) {
  store::LockTable locks;
  rpc::BulkRuns runs(db_, locks, log_);
  const std::string text = "bulk run 1 stays queued, to be taken up again in 60 s";
  auto queue = [&](store::Connection& c) {
    rpc::BulkOrder order;
    order.user = "1";
    order.procedure = "SC FILE PAT TM ASGN";
    order.keys = {"5"};
    runs.Queue(c, order);
  };
  EXPECT_NE(LogAfter(queue, text).find(text), std::string::npos);
}

// A summary of RED TEAM for the printer.
wire::Param Summary() {
  wire::Param query{wire::Kind::List, "", {}};
  int n = 0;
  for (const char* line :
       {"TOGETHER^1^1^2", "+1^ZEPA,ADMIN^PRIVATE^POSITION ASSIGNMENT SUMMARY", "[Description]",
        "$$END", "[Fields]", "$$END", "[Selections]", "RED TEAM^TEAM^1", "$$END"})
    query.list.emplace_back(std::to_string(++n), line);
  return query;
}

TEST(Workers, SessionsGoOnWhileABulkRunAndPrintTasksGo) {
  ServerProcess server;
  constexpr int kSessions = 4, kRounds = 5;
  std::vector<std::thread> threads;
  std::vector<std::string> faults(kSessions);
  for (int t = 0; t < kSessions; ++t)
    threads.emplace_back([&, t] {
      try {
        AppSession s(server, t % 2 ? "ZEPA,ADMIN" : "ZEPA,CLERK");
        for (int r = 0; r < kRounds; ++r) {
          std::string job = s.First("SC BLD PAT LIST", {Literal("\"[Start]\"")});
          for (const char* dfn : {"5", "6", "8"})
            if (s.First("SC BLD PAT LIST", {Literal(job + "^" + dfn)}) != "1")
              throw std::runtime_error("patient " + std::string(dfn) + " not taken");
          Lines bulk = s.Lines("SC FILE PAT TM ASGN", {Named({{"JOB", job},
                                                              {"TEAM", "4"},
                                                              {"DATE", "3240105"},
                                                              {"TYPE", "99"},
                                                              {"RESTRICT", "0"},
                                                              {"BKG", "1"}})});
          if (bulk.size() != 2 || bulk[0] != "1" || bulk[1].rfind("3^BKG^", 0) != 0)
            throw std::runtime_error("bulk: " + Join(bulk, "|"));
          std::string task = s.First(
              "SCRP REPORT PRINT", {Literal("ZEPA PRINTER"), Literal(""), Literal(""), Summary()});
          if (std::stoi(task) <= 0) throw std::runtime_error("print: " + task);
          if (s.First("SC PAT ASGN MAILMAN", {Literal("BT^1")}) != "1")
            throw std::runtime_error("mail notice refused");
          s.Lines("SCRP QUERY GETRECORD", {Literal("2")});
        }
      } catch (const std::exception& e) {
        faults[t] = e.what();
      }
    });
  for (std::thread& t : threads) t.join();
  for (const std::string& f : faults) EXPECT_EQ(f, "");
  const std::string last = std::to_string(kSessions * kRounds);
  EXPECT_TRUE(LogShows(server, "print task " + last + " DONE"));
  EXPECT_TRUE(LogShows(server, "bulk run " + last + " (SC FILE PAT TM ASGN) for user"));
  EXPECT_TRUE(server.running()) << server.StandardError();  // a race found stops it
}

}  // namespace
}  // namespace zepa::test
