// What keeping the write-ahead log in bounds costs: 16 threads file small transactions through
// a database whose checkpoints are the server's own (a bound on the log, a thread that copies
// and truncates it). The baseline, in the same run, is the same database on SQLite's own
// checkpoints. Rounds alternate; the last lines are the median of the rounds' ratios (filings
// per second with the server's checkpoints over the baseline) and the largest log seen.
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/timing.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace {

constexpr int kThreads = 16;
constexpr int kFilings = 400;  // per thread and round
constexpr int kRounds = 7;

// Filings per second of one round on a fresh database; `bound` is the log's bound in bytes
// (0: SQLite's checkpoints). `largest` takes the largest log seen during the round.
double Round(const std::string& dir, int64_t bound, int round, uintmax_t& largest) {
  std::string path = dir + "/round" + std::to_string(round) + ".db";
  zepa::store::Database db(path, {.busy_timeout_ms = 600000,
                                  .max_idle_connections = kThreads,
                                  .wal_limit_bytes = bound,
                                  .note = [](std::string_view) {}});
  std::atomic<bool> done = false;
  std::thread watch([&] {
    std::error_code ec;
    while (!done) {
      largest = std::max(largest, std::filesystem::file_size(path + "-wal", ec) * !ec);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  double seconds = zepa::bench::Timed([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        zepa::store::Database::Lease c = db.Acquire();
        zepa::store::Globals g(*c);
        for (int i = 0; i < kFilings; ++i) {
          zepa::store::Transaction filing(*c);
          std::string n = std::to_string(t) + "," + std::to_string(i);
          g.Set(zepa::store::ParseGlobalRef("^W(" + n + ",0)"), std::string(200, 'x'));
          g.Set(zepa::store::ParseGlobalRef("^W(\"B\"," + n + ")"), "");
          filing.Commit();
        }
      });
    for (std::thread& t : threads) t.join();
  });
  done = true;
  watch.join();
  return kThreads * kFilings / seconds;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/zepa-bench-checkpoints-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::vector<double> ratios;
  uintmax_t largest_sqlite = 0, largest_own = 0;
  for (int r = 0; r < kRounds; ++r) {
    double sqlite = Round(dir, 0, 2 * r, largest_sqlite);
    double own = Round(dir, int64_t(1024) << 20, 2 * r + 1, largest_own);
    std::printf("round %d: SQLite's checkpoints %.0f filings/s, the server's %.0f filings/s\n",
                r + 1, sqlite, own);
    ratios.push_back(own / sqlite);
  }
  std::filesystem::remove_all(dir);
  std::printf("largest log: SQLite's checkpoints %ju KB, the server's %ju KB\n",
              largest_sqlite >> 10, largest_own >> 10);
  std::printf("ratio: %.2f\n", zepa::bench::Median(ratios));
  return 0;
}
