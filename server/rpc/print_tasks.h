// Print tasks: a report run queued by "SCRP REPORT PRINT" and run by the server's own worker at
// the date and time asked for, not on the caller's session. Each task is kept in the store
// with its query text and its outcome, so tasks queued before a restart still run:
//
//   ^%ZTSK(task,0)      user ^ device ^ run date ^ run time ^ status ^ outcome
//   ^%ZTSK(task,"Q",n)  the query text, line by line
//
// Status is QUEUED, DONE or FAILED. A device (file 3.5) prints into a folder of its own under
// the print folder: the task writes TASK.txt (what a printer gets) and TASK.pdf (the same pages
// for A4 paper).
//
// The queue is bounded: a user may have `per_user` tasks queued and the server `in_all`; a
// further task is refused with the reason. Among the tasks that are due the worker takes first
// those of the user it served longest ago, so one user's burst does not hold up the others.
// A task whose database or print folder fails stays queued and is tried again a minute later.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/net/log.h"
#include "server/store/database.h"

namespace zepa::rpc {

struct PrintTask {
  std::string user, device, run_date, run_time;
  std::vector<std::string> query_text;
};

// Why a task was not queued: the queue holds as many as it may.
class PrintQueueFull : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PrintQueueLimits {
  size_t per_user = 20;
  size_t in_all = 500;
};

class PrintTasks {
 public:
  // Starts the worker, which first takes up the tasks still queued in the store.
  PrintTasks(store::Database& db, net::Log& log, std::string print_dir,
             PrintQueueLimits limits = {});
  ~PrintTasks();  // stops the worker; queued tasks stay queued
  PrintTasks(const PrintTasks&) = delete;
  PrintTasks& operator=(const PrintTasks&) = delete;

  // Files the task on `connection` and returns its number; throws PrintQueueFull when the
  // user's or the server's share of the queue is taken.
  std::string Queue(store::Connection& connection, const PrintTask& task);

  // The folder a device prints into: its name with anything but letters, digits, spaces, "-"
  // and "_" replaced by "_".
  std::string DeviceFolder(const std::string& device) const;

 private:
  struct Due {
    std::string number, user;
  };
  using DueTasks = std::multimap<long long, Due>;  // seconds since the epoch -> task

  void Work();
  // The due task to run next: of the user served longest ago; end() when none is due.
  DueTasks::iterator Next(long long now);
  // Runs the task; false when it must be tried again later.
  bool RunTask(const std::string& number);
  // Prints the task and keeps its outcome; throws when the store or the print folder fails.
  bool Print(store::Connection& c, const std::string& number);
  // Keeps the outcome; false when it could not be kept (the task is then run again).
  bool Finish(store::Connection& c, const std::string& number, const std::string& status,
              const std::string& outcome);

  store::Database& db_;
  net::Log& log_;
  std::string print_dir_;
  const PrintQueueLimits limits_;
  std::mutex queueing_;  // held while a task is counted and filed, so the caps hold
  std::mutex mutex_;
  std::condition_variable wake_;
  DueTasks due_;
  std::map<std::string, uint64_t> served_;  // user -> when last served, by the worker's count
  uint64_t runs_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

// Removes the tasks printed or failed whose run date is before the day `cutoff` (internal
// date); the number removed.
int64_t PrunePrintTasks(store::Connection& c, long cutoff);

// Removes the printed files under the print folder's device folders last written more than
// `keep` days ago; the number removed. Throws std::filesystem::filesystem_error when a folder
// cannot be read.
int64_t PrunePrintFiles(const std::string& print_dir, std::chrono::days keep);

// The time a run date (internal) and time ("HH:MM", as typed) stand for, in seconds since the
// epoch of local time; nothing when they are not a date and a time.
std::optional<long long> RunTime(const std::string& run_date, const std::string& run_time);

}  // namespace zepa::rpc
