#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "server/store/globals.h"
#include "server/store/transaction.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::store {
namespace {

// Session threads each take a pooled connection and file read-modify-write updates of one
// shared counter; serialised writers must not lose any of them, and readers walking the
// globals at the same time must always see whole filings.
TEST(ConcurrencyTest, ParallelFilingsLoseNothing) {
  testing::TempDir dir;
  // Nine connections take turns at the one write lock; on a loaded machine (sanitizers, a full
  // test run beside it) a filing may wait longer than the server's five seconds. This test is
  // about what the filings leave, not how long they wait.
  Database db(dir.File("threads.db"), Database::Options{.busy_timeout_ms = 120000});
  constexpr int kThreads = 8;
  constexpr int kFilings = 40;
  GlobalRef counter{"CNT", {"1"}};
  std::atomic<bool> torn{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto c = db.Acquire();
      Globals g(*c);
      for (int i = 0; i < kFilings; ++i) {
        Transaction filing(*c);
        int n = std::stoi(g.Get(counter).value_or("0"));
        g.Set(counter, std::to_string(n + 1));
        // Two nodes per filing: a reader must see both or neither.
        g.Set(GlobalRef{"LOG", {std::to_string(t), std::to_string(i), "A"}}, "x");
        g.Set(GlobalRef{"LOG", {std::to_string(t), std::to_string(i), "B"}}, "x");
        filing.Commit();
      }
    });
  }
  std::thread reader([&] {
    auto c = db.Acquire();
    Globals g(*c);
    for (int round = 0; round < 50; ++round) {
      Transaction snapshot(*c);  // one consistent view for the whole walk
      GlobalRef at{"LOG", {}};
      while (auto node = g.NextNode(at, GlobalRef{"LOG", {}})) {
        if (node->ref.subscripts.back() == "A") {
          GlobalRef b = node->ref;
          b.subscripts.back() = "B";
          if (!g.Get(b)) torn = true;
        }
        at = node->ref;
      }
    }
  });
  for (auto& t : threads) t.join();
  reader.join();
  auto c = db.Acquire();
  Globals g(*c);
  EXPECT_EQ(g.Get(counter), std::to_string(kThreads * kFilings));
  EXPECT_EQ(g.CountChildren(GlobalRef{"LOG", {}}), kThreads);
  EXPECT_FALSE(torn);
}

// With no busy timeout at all, writers of one database still never see it busy: they wait their
// turn in its queue. A reader does not queue behind a writer that holds its turn.
TEST(ConcurrencyTest, WritersWaitTheirTurnAndReadersDoNotWait) {
  testing::TempDir dir;
  Database db(dir.File("queue.db"), Database::Options{.busy_timeout_ms = 0});
  constexpr int kThreads = 8;
  constexpr int kFilings = 25;
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto c = db.Acquire();
      Globals g(*c);
      for (int i = 0; i < kFilings; ++i) {
        try {
          Transaction filing(*c);
          g.Set(GlobalRef{"Q", {std::to_string(t), std::to_string(i)}}, "x");
          filing.Commit();
        } catch (const StoreError&) {
          ++refused;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(refused, 0);
  auto c = db.Acquire();
  Globals g(*c);
  EXPECT_EQ(g.CountChildren(GlobalRef{"Q", {}}), kThreads);

  Transaction held(*c);
  g.Set(GlobalRef{"Q", {"held"}}, "uncommitted");
  std::optional<std::string> seen = std::string("not read");
  std::thread reader([&] {
    auto r = db.Acquire();
    seen = Globals(*r).Get(GlobalRef{"Q", {"0", "0"}});
  });
  reader.join();
  EXPECT_EQ(seen, "x");
}

}  // namespace
}  // namespace zepa::store
