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
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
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

class PrintTasks {
 public:
  // Starts the worker, which first takes up the tasks still queued in the store.
  PrintTasks(store::Database& db, net::Log& log, std::string print_dir);
  ~PrintTasks();  // stops the worker; queued tasks stay queued
  PrintTasks(const PrintTasks&) = delete;
  PrintTasks& operator=(const PrintTasks&) = delete;

  // Files the task on `connection` and returns its number.
  std::string Queue(store::Connection& connection, const PrintTask& task);

  // The folder a device prints into: its name with anything but letters, digits, spaces, "-"
  // and "_" replaced by "_".
  std::string DeviceFolder(const std::string& device) const;

 private:
  void Work();
  void RunTask(const std::string& number);
  void Finish(store::Connection& c, const std::string& number, const std::string& status,
              const std::string& outcome);

  store::Database& db_;
  net::Log& log_;
  std::string print_dir_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<long long, std::string> due_;  // seconds since the epoch -> task
  bool stop_ = false;
  std::thread worker_;
};

// The time a run date (internal) and time ("HH:MM", as typed) stand for, in seconds since the
// epoch of local time; nothing when they are not a date and a time.
std::optional<long long> RunTime(const std::string& run_date, const std::string& run_time);

}  // namespace zepa::rpc
