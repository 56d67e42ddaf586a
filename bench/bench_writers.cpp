// What the writer queue costs: 32 threads, each with its own connection to one database, file
// small transactions as fast as they can. The baseline, in the same run, is the same threads
// waiting for one another only through SQLite's busy timeout. Rounds alternate; the last line
// is the median of the rounds' ratios (filings per second through the queue over the baseline).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/timing.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace {

constexpr int kThreads = 32;
constexpr int kFilings = 60;  // per thread and round
constexpr int kRounds = 7;

// Filings per second of one round; `queue` is the writers' queue, or null for none.
double Round(const std::string& path, zepa::store::WriterQueue* queue, int round) {
  std::vector<std::unique_ptr<zepa::store::Connection>> connections;
  for (int t = 0; t < kThreads; ++t)
    connections.push_back(std::make_unique<zepa::store::Connection>(path, 600000, queue));
  double seconds = zepa::bench::Timed([&] {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        zepa::store::Globals g(*connections[t]);
        for (int i = 0; i < kFilings; ++i) {
          zepa::store::Transaction filing(*connections[t]);
          std::string n = std::to_string(round) + "," + std::to_string(t) + "," + std::to_string(i);
          g.Set(zepa::store::ParseGlobalRef("^W(" + n + ",0)"), "filed");
          g.Set(zepa::store::ParseGlobalRef("^W(\"B\"," + n + ")"), "");
          filing.Commit();
        }
      });
    for (std::thread& t : threads) t.join();
  });
  return kThreads * kFilings / seconds;
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/zepa-bench-writers-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/writers.db";
  zepa::store::Database db(path);  // makes the table
  zepa::store::WriterQueue queue;
  std::vector<double> ratios;
  for (int r = 0; r < kRounds; ++r) {
    double none = Round(path, nullptr, 2 * r);
    double queued = Round(path, &queue, 2 * r + 1);
    std::printf("round %d: busy timeout %.0f filings/s, queue %.0f filings/s\n", r + 1, none,
                queued);
    ratios.push_back(queued / none);
  }
  std::filesystem::remove_all(dir);
  std::printf("ratio: %.2f\n", zepa::bench::Median(ratios));
  return 0;
}
