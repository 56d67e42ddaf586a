#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/store/globals.h"
#include "server/store/transaction.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::store {
namespace {

// A child process files one node per transaction and reports each number on a pipe only after
// Commit returned. It is killed with SIGKILL mid-stream; every number it reported must be in
// the database afterwards.
TEST(CrashTest, EveryAcknowledgedCommitSurvivesKill9) {
  testing::TempDir dir;
  std::string path = dir.File("crash.db");
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    try {
      Database db(path);
      auto c = db.Acquire();
      Globals g(*c);
      for (int64_t i = 1;; ++i) {
        Transaction filing(*c);
        g.Set(GlobalRef{"CRASH", {std::to_string(i)}}, std::string(100, 'x'));
        g.Set(GlobalRef{"CRASH", {std::to_string(i), "ACK"}}, std::to_string(i));
        filing.Commit();
        if (write(pipe_fds[1], &i, sizeof i) != sizeof i) _exit(2);
      }
    } catch (...) {
      _exit(3);
    }
  }
  close(pipe_fds[1]);
  int64_t acknowledged = 0;
  int64_t n;
  while (acknowledged < 150 && read(pipe_fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Numbers written before the kill are acknowledged too.
  while (read(pipe_fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
  close(pipe_fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;
  ASSERT_GE(acknowledged, 150);

  Database db(path);
  auto c = db.Acquire();
  auto check = c->Prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check.Step());
  EXPECT_EQ(check.Text(0), "ok");
  Globals g(*c);
  for (int64_t i = 1; i <= acknowledged; ++i) {
    ASSERT_EQ(g.Get(GlobalRef{"CRASH", {std::to_string(i), "ACK"}}), std::to_string(i)) << i;
    ASSERT_EQ(g.Data(GlobalRef{"CRASH", {std::to_string(i)}}), 11) << i;
  }
  // Nothing half-filed: the node after the last acknowledged one is whole or absent.
  GlobalRef next{"CRASH", {std::to_string(acknowledged + 1)}};
  int d = g.Data(next);
  EXPECT_TRUE(d == 0 || d == 11) << d;
}

TEST(CrashTest, EveryConnectionIsInWalModeWithFullSync) {
  testing::TempDir dir;
  Database db(dir.File("settings.db"));
  auto first = db.Acquire();
  auto second = db.Acquire();  // a new connection from an empty pool
  for (Connection* c : {&*first, &*second}) {
    auto mode = c->Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
    auto sync = c->Prepare("PRAGMA synchronous");
    ASSERT_TRUE(sync.Step());
    EXPECT_EQ(sync.Int(0), 2);  // FULL
  }
}

}  // namespace
}  // namespace zepa::store
