// Bulk filing runs: many patients assigned or reassigned by one call of a bulk window. Each
// patient is filed on its own, through the data-dictionary filer and its assignment rules, in
// a savepoint of its own, so a patient the filer refuses is rolled back and skipped and the
// others are filed; the savepoints are committed every 500 patients (one commit per patient
// would make the disk's flushes the whole cost). A patient who already has the target
// assignment is skipped as a no-op, so a repeated run files nothing twice.
//
// Every run, whether it is filed during the call or queued for the server's worker, is kept in
// the store and its outcome written to the server log:
//
//   ^ZEPA("BULK RUN",run,0)      user ^ procedure ^ status ^ queued (date.time) ^ filed ^ skipped
//   ^ZEPA("BULK RUN",run,"A")    team ^ position ^ date ^ type ^ restrict ^ from team ^
//                                from position ^ capacity ("1": stop at the target's maximum)
//   ^ZEPA("BULK RUN",run,"K",n)  the n-th key: DFN, or DFN ^ the old assignment to reassign
//   ^ZEPA("BULK RUN",run,"R",n)  what became of it: FILED ^ the new assignment, or
//                                SKIPPED ^ the reason
//
// Status is QUEUED until the run is done, then DONE; the server log has a line for each run
// and for each patient skipped. A patient's result is written in the same transaction as its
// filing, so a run that a restart interrupted (queued, or cut short by a stop or a crash) is
// taken up again by the next server's worker from its first patient without a result. Tests
// read the runs from the store.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/net/log.h"
#include "server/store/database.h"
#include "server/store/locks.h"

namespace zepa::rpc {

enum class BulkAction {
  AssignTeam,        // a new team assignment (404.42) for each patient
  AssignPosition,    // a new position assignment (404.43), the team assignment first if needed
  ReassignTeam,      // the old team assignment ends on the date, a new one begins
  ReassignPosition,  // the old position assignment ends on the date, a new one begins
};

struct BulkOrder {
  std::string user;  // DUZ of the user the filings are made for
  std::string procedure;
  BulkAction action = BulkAction::AssignTeam;
  std::string team, position, date, type, restrict_consults, from_team, from_position;
  bool capacity = false;  // skip patients once the target is at its maximum
  std::vector<std::string> keys;
};

// A run's figures as they stand.
struct BulkFigures {
  std::string status;
  int filed = 0;
  int skipped = 0;
  int total = 0;  // the patients of the run
};

// What a run's user is told: its figures and, for each patient skipped, "NAME (DFN): reason".
struct BulkReport {
  BulkFigures figures;
  std::string user;
  std::string procedure;
  std::vector<std::string> skipped;
};

// The run's report as the store holds it, at most `limit` skipped patients listed (a last line
// says how many more there are); nothing when there is no such run.
std::optional<BulkReport> ReportRun(store::Connection& c, const std::string& run, size_t limit);

// Records the order as a queued run on `c` and returns its number.
std::string RecordRun(store::Connection& c, const BulkOrder& order);

// Files the patients of the run that have no result yet, on `c`, then marks it DONE and logs its
// outcome. A patient whose entries another owner than `locks` has locked is skipped ("locked by
// another user"). Stops early, leaving the run queued, when `stop` becomes true. `recorded`,
// when given, holds the run's keys as RecordRun stored them, which spares reading them back.
BulkFigures FileRun(store::Connection& c, store::LockOwner& locks, net::Log& log,
                    const std::string& run, const std::atomic<bool>& stop,
                    const std::vector<std::string>* recorded = nullptr);

// Removes the runs done that were queued before the day `cutoff` (internal date); the number
// removed.
int64_t PruneRuns(store::Connection& c, long cutoff);

// The server's worker for runs queued by calls that asked for the background.
class BulkRuns {
 public:
  // Starts the worker, which first takes up the runs still queued in the store. A run that the
  // store fails (its database cannot be opened or written) stays queued and is taken up again
  // a minute later.
  BulkRuns(store::Database& db, store::LockTable& locks, net::Log& log);
  ~BulkRuns();  // stops the worker between two patients; unfinished runs stay queued
  BulkRuns(const BulkRuns&) = delete;
  BulkRuns& operator=(const BulkRuns&) = delete;

  // Records the order on `c` and hands it to the worker; returns the run's number.
  std::string Queue(store::Connection& c, const BulkOrder& order);

 private:
  void Work();

  store::Database& db_;
  store::LockTable& locks_;
  net::Log& log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  using Clock = std::chrono::steady_clock;
  std::multimap<Clock::time_point, std::string> queued_;  // when due -> run
  std::atomic<bool> stop_ = false;
  std::thread worker_;
};

}  // namespace zepa::rpc
