/*
 * Queues report printing and runs it on one worker thread. Queue stores a task in the %ZTSK global
 * and then adds it to due_, the in-memory schedule; Work picks a due task, RunTask and Print build
 * the report and write its PDF and text, and Finish stores the outcome. A task counts as QUEUED in
 * the store until Finish commits, so the constructor can rebuild the schedule after a restart. The
 * mutex guards the schedule and the serving counts and is released while a report runs. The two
 * prune functions clear out old tasks and files separately.
 */
#include "server/rpc/print_tasks.h"

#include <cctype>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/piece.h"
#include "server/dd/fm_date.h"
#include "server/rpc/kept_dates.h"
#include "server/rpc/report_builder.h"
#include "server/rpc/report_pdf.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

namespace fs = std::filesystem;

const store::GlobalRef kTasks{"%ZTSK", {}};

// A task that could not run for want of its database or its folder waits this long.
constexpr long long kRetrySeconds = 60;

// Node "0" of a task holds user ^ device ^ run date ^ run time ^ status ^ outcome; its sibling "Q"
// holds the query text, one numbered line per child.
store::GlobalRef TaskNode(const std::string& number) {
  return kTasks.Child(number).Child("0");
}

long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Printed(long long when) {
  std::time_t t = static_cast<std::time_t>(when);
  std::tm tm{};
  // The reentrant form, since the worker and the callers of Queue may format times at the same
  // moment.
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M", &tm);
  return text;
}

// Writes beside the target and renames, so a reader never sees half a file; owner only.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing before the test brings out a failed write, such as a full disk, while the target is
    // still untouched. Print passes this exception type on, so the task is tried again instead of
    // being marked FAILED.
    if (!out.flush())
      throw fs::filesystem_error("cannot write", part, std::make_error_code(std::errc::io_error));
  }
  fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write);
  fs::rename(part, path);
}

void MakeFolder(const fs::path& dir) {
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace

std::optional<long long> RunTime(const std::string& run_date, const std::string& run_time) {
  auto date = dd::ParseInternalDate(run_date);
  if (!date) return std::nullopt;
  std::string day = dd::InternalDate(*date);
  std::tm tm{};
  // The first three digits count years from 1700, while tm counts from 1900: 3240115 gives 324 +
  // 1700 - 1900 = 124, the year 2024.
  tm.tm_year = std::stoi(day.substr(0, 3)) + 1700 - 1900;
  tm.tm_mon = std::stoi(day.substr(3, 2)) - 1;
  tm.tm_mday = std::stoi(day.substr(5, 2));
  // An internal date may have 00 for an unknown month or day; it names no moment to run at, and
  // mktime would quietly turn it into a day of the month or year before.
  if (tm.tm_mon < 0 || tm.tm_mday < 1) return std::nullopt;
  std::string hh = Piece(run_time, ":", 1), mm = Piece(run_time, ":", 2);
  auto number = [](const std::string& t, int max, int& out) {
    if (t.empty() || t.size() > 2 || t.find_first_not_of("0123456789 ") != std::string::npos)
      return false;
    out = std::stoi(t);
    return out <= max;
  };
  if (!number(hh, 23, tm.tm_hour) || !number(mm, 59, tm.tm_min)) return std::nullopt;
  // Lets mktime work out whether daylight saving time holds on that day; 0 would shift summer
  // times by an hour.
  tm.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&tm));
}

int64_t PrunePrintTasks(store::Connection& c, long cutoff) {
  constexpr int kTasksPerCommit = 200;
  store::Globals g(c);
  int64_t removed = 0;
  std::string n;
  // Removes old tasks in batches, so that no one transaction grows with the size of the backlog.
  // The number n lives outside the loop, and each batch goes on from where the last one stopped.
  for (bool more = true; more;) {
    store::Transaction tx(c);
    for (int done = 0; done < kTasksPerCommit;) {
      n = g.Order(kTasks.Child(n), 1);
      if (n.empty()) {
        more = false;
        break;
      }
      std::string node = g.Get(TaskNode(n)).value_or("");
      // A queued task is kept however old its run date, as the worker still has to run it. Skipped
      // tasks do not count toward the batch.
      if (Piece(node, "^", 5) == "QUEUED" || !Before(Piece(node, "^", 3), cutoff)) continue;
      g.Kill(kTasks.Child(n));
      ++removed, ++done;
    }
    tx.Commit();
  }
  return removed;
}

int64_t PrunePrintFiles(const std::string& print_dir, std::chrono::days keep) {
  const auto cutoff = fs::file_time_type::clock::now() - keep;
  int64_t removed = 0;
  std::error_code ec;
  // With the error code a print folder that does not exist yet means nothing to remove, not an
  // exception.
  if (!fs::is_directory(print_dir, ec)) return 0;
  for (const fs::directory_entry& device : fs::directory_iterator(print_dir)) {
    // Only files directly inside a device folder are considered, and symbolic links are passed
    // over at both levels, so nothing is removed through a link.
    if (!device.is_directory() || device.is_symlink()) continue;
    for (const fs::directory_entry& file : fs::directory_iterator(device.path()))
      if (file.is_regular_file() && !file.is_symlink() && file.last_write_time() < cutoff &&
          fs::remove(file.path()))
        ++removed;
  }
  return removed;
}

PrintTasks::PrintTasks(store::Database& db, net::Log& log, std::string print_dir,
                       PrintQueueLimits limits)
    : db_(db), log_(log), print_dir_(std::move(print_dir)), limits_(limits) {
  store::Database::Lease c = db_.Acquire();
  store::Globals g(*c);
  for (std::string n = g.Order(kTasks.Child(""), 1); !n.empty(); n = g.Order(kTasks.Child(n), 1)) {
    std::string node = g.Get(TaskNode(n)).value_or("");
    if (Piece(node, "^", 5) != "QUEUED") continue;
    // A run date or time that cannot be read becomes 0, which is long past, so the task is due at
    // once.
    due_.emplace(RunTime(Piece(node, "^", 3), Piece(node, "^", 4)).value_or(0),
                 Due{n, Piece(node, "^", 1)});
  }
  // Started last: the schedule is filled above without the lock, which holds only while no other
  // thread exists.
  worker_ = std::thread([this] { Work(); });
}

PrintTasks::~PrintTasks() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker either sees it in its loop test or is already waiting and
    // gets the notification. The join then waits for a report that is still running.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

// Replacing every other character, slashes and dots included, keeps the name a single folder below
// the print folder: "LASER/2.A" becomes "LASER_2_A". Different devices can therefore share a
// folder.
std::string PrintTasks::DeviceFolder(const std::string& device) const {
  std::string name;
  for (char c : device)
    name +=
        (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_') ? c : '_';
  return (fs::path(print_dir_) / name).string();
}

std::string PrintTasks::Queue(store::Connection& connection, const PrintTask& task) {
  long long due = RunTime(task.run_date, task.run_time).value_or(0);
  // Held for the whole call, so two callers cannot both pass the limits on the last free place or
  // take the same number. The schedule's own mutex is taken only briefly, and the worker can go on
  // during the transaction.
  std::lock_guard queueing(queueing_);
  {
    std::lock_guard lock(mutex_);
    size_t mine = 0;
    for (const auto& [when, d] : due_) mine += d.user == task.user;
    if (mine >= limits_.per_user)
      throw PrintQueueFull("You have " + std::to_string(mine) +
                           " print tasks queued, as many as a user may have; wait until one "
                           "has printed.");
    if (due_.size() >= limits_.in_all)
      throw PrintQueueFull("The server has " + std::to_string(due_.size()) +
                           " print tasks queued, as many as it holds; try again later.");
  }
  std::string number;
  {
    store::Transaction tx(connection);
    store::Globals g(connection);
    std::string last = g.Order(kTasks.Child(""), -1);
    // One above the highest number stored, or 1 when there are no tasks.
    number = std::to_string((last.empty() ? 0 : std::stoll(last)) + 1);
    g.Set(TaskNode(number),
          Join({task.user, task.device, task.run_date, task.run_time, "QUEUED", ""}, "^"));
    for (size_t i = 0; i < task.query_text.size(); ++i)
      g.Set(kTasks.Child(number).Child("Q").Child(std::to_string(i + 1)), task.query_text[i]);
    tx.Commit();
  }
  log_.Line("print task " + number + " queued for " + task.device + " by user " + task.user +
            " to run " + Printed(std::max(due, Now())));
  {
    std::lock_guard lock(mutex_);
    // Only after the commit: the worker reads the task through its own connection and would
    // otherwise find no node.
    due_.emplace(due, Due{number, task.user});
  }
  wake_.notify_all();
  return number;
}

// Chooses among the tasks already due the one whose user was served longest ago, so a user with
// many tasks cannot hold up the others. A user not yet served counts as 0 and goes first; with A
// last served at run 7 and B at run 5, B is next. The strict comparison leaves a user's own tasks
// in order of due time. The caller holds the mutex.
PrintTasks::DueTasks::iterator PrintTasks::Next(long long now) {
  auto best = due_.end();
  for (auto it = due_.begin(); it != due_.end() && it->first <= now; ++it)
    if (best == due_.end() || served_[it->second.user] < served_[best->second.user]) best = it;
  return best;
}

void PrintTasks::Work() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (due_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = Next(Now());
    if (next == due_.end()) {
      // Sleeps until the earliest task is due, or until Queue or the destructor wakes it; either
      // way the loop chooses afresh, as an earlier task may have arrived.
      wake_.wait_until(
          lock, std::chrono::system_clock::time_point(std::chrono::seconds(due_.begin()->first)));
      continue;
    }
    Due task = next->second;
    // Taken out before the lock is released, and the user's turn is counted even if the run fails.
    due_.erase(next);
    served_[task.user] = ++runs_;
    lock.unlock();
    bool done = RunTask(task.number);
    lock.lock();
    // Still counted against its user's share while it waits.
    if (!done) due_.emplace(Now() + kRetrySeconds, std::move(task));
  }
}

// False means the task is to be tried again: the database or print folder failed, or the outcome
// could not be stored. True means it ended as DONE or FAILED.
bool PrintTasks::RunTask(const std::string& number) {
  try {
    store::Database::Lease c = db_.Acquire();
    return Print(*c, number);
  } catch (const std::exception& e) {
    log_.Line("print task " + number + " stays queued, to be tried again in " +
              std::to_string(kRetrySeconds) + " s: " + e.what());
    return false;
  }
}

bool PrintTasks::Print(store::Connection& c, const std::string& number) {
  try {
    store::Globals g(c);
    std::string node = g.Get(TaskNode(number)).value_or("");
    std::vector<std::string> text;
    const store::GlobalRef q = kTasks.Child(number).Child("Q");
    for (std::string n = g.Order(q.Child(""), 1); !n.empty(); n = g.Order(q.Child(n), 1))
      text.push_back(g.Get(q.Child(n)).value_or(""));
    Query query;
    // A query that cannot be read or an unknown report fails the same way each time, so it ends in
    // the last handler below as FAILED and is not retried.
    if (auto why = ReadQueryText(text, query)) throw ReportError(*why);
    dd::DdContext ctx{c, {Piece(node, "^", 1), nullptr, nullptr}};
    ReportRecords records(ctx);
    auto def = records.Definition(query.report);
    if (!def) throw ReportError("There is no report definition " + query.report + ".");
    ReportDocument doc = BuildReport(ctx, *def, query, Printed(Now()));
    auto pages = PrintedPages(doc);
    fs::path dir = DeviceFolder(Piece(node, "^", 2));
    MakeFolder(print_dir_);
    MakeFolder(dir);
    fs::path pdf = dir / (number + ".pdf");
    // Written under a temporary name and renamed, as WriteFile does for the text. Both files are
    // named by the task number, so a repeated run replaces its own output.
    std::string pdf_part = pdf.string() + ".part";
    WriteReportPdf(pdf_part, doc.title, pages);
    fs::permissions(pdf_part, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(pdf_part, pdf);
    WriteFile(dir / (number + ".txt"), PrintedText(pages));
    return Finish(c, number, "DONE", (dir / (number + ".txt")).string());
  } catch (const store::StoreError&) {
    // This handler and the next must stand before the general one, which would turn a passing
    // outage into a final FAILED.
    throw;  // the store, not the task, failed
  } catch (const fs::filesystem_error&) {
    throw;  // so did the print folder
  } catch (const std::exception& e) {
    return Finish(c, number, "FAILED", e.what());
  }
}

bool PrintTasks::Finish(store::Connection& c, const std::string& number, const std::string& status,
                        const std::string& outcome) {
  try {
    store::Transaction tx(c);
    store::Globals g(c);
    std::vector<std::string> p = Pieces(g.Get(TaskNode(number)).value_or(""), "^");
    // Makes sure pieces 5 and 6 exist before they are assigned.
    p.resize(6);
    p[4] = status;
    std::string kept = outcome;
    for (char& ch : kept)
      if (ch == '^') ch = ' ';
    p[5] = kept;
    g.Set(TaskNode(number), Join(p, "^"));
    tx.Commit();
  } catch (const std::exception& e) {
    log_.Line("print task " + number + " " + status + ": " + outcome +
              "; the outcome could not be kept: " + e.what());
    // The rollback leaves the task QUEUED in the store, so the caller schedules it again and the
    // report is printed once more.
    return false;
  }
  log_.Line("print task " + number + " " + status + ": " + outcome);
  return true;
}

}  // namespace zepa::rpc
