/*
 * Runs a worker thread that deletes records and printed files once they are past the days kept.
 * The constructor starts it, Work alternates a pruning with a timed wait, and the destructor sets
 * the stop flag, wakes the worker and joins it. The mutex guards only that flag.
 */
#include "server/rpc/retention.h"

#include "server/rpc/bulk_runs.h"
#include "server/rpc/kept_dates.h"
#include "server/rpc/print_tasks.h"
#include "server/rpc/site_records.h"

namespace zepa::rpc {
namespace {

constexpr auto kRound = std::chrono::hours(6);

}  // namespace

Retention::Retention(store::Database& db, net::Log& log, std::string print_dir,
                     std::chrono::days keep)
    : db_(db), log_(log), print_dir_(std::move(print_dir)), keep_(keep) {
  worker_ = std::thread([this] { Work(); });
}

Retention::~Retention() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void Retention::Work() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // Released while pruning, so the destructor can set the flag meanwhile; its join still waits
    // for the round to finish.
    lock.unlock();
    Prune();
    lock.lock();
    // The predicate catches a stop set during the pruning and keeps a spurious wake-up from
    // starting a round early.
    wake_.wait_for(lock, kRound, [this] { return stop_; });
  }
}

void Retention::Prune() {
  // An exception leaving the thread would end the whole process, so it is logged here instead.
  try {
    const long cutoff = CutoffDay(keep_);
    store::Database::Lease c = db_.Acquire();
    int64_t runs = PruneRuns(*c, cutoff), notices = PruneMailNotices(*c, cutoff),
            tasks = PrunePrintTasks(*c, cutoff), files = PrunePrintFiles(print_dir_, keep_);
    if (runs + notices + tasks + files > 0)
      log_.Line("pruned what is older than " + std::to_string(keep_.count()) +
                " days: " + std::to_string(runs) + " bulk runs, " + std::to_string(notices) +
                " mail notices, " + std::to_string(tasks) + " print tasks, " +
                std::to_string(files) + " printed files");
  } catch (const std::exception& e) {
    log_.Line("pruning the kept records failed, to be tried again in " +
              std::to_string(std::chrono::duration_cast<std::chrono::hours>(kRound).count()) +
              " hours: " + e.what());
  }
}

}  // namespace zepa::rpc
