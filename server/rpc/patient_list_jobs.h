// The server-side jobs of the bulk patient windows, held in memory: the lists a builder made
// (read back block by block) and the selection jobs a client fills one patient at a time before
// a filing procedure takes them.
//
// A job belongs to the user who opened it; nobody else can read, fill or take it. A job not used
// for the time to live is dropped, and so are the least recently used jobs when the entries of
// all jobs together pass the store's capacity. A dropped job reads as unknown.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zepa::rpc {

class PatientListJobs {
 public:
  using Clock = std::chrono::steady_clock;

  // Entries held across all jobs, each job counting one more.
  static constexpr size_t kCapacity = 2'000'000;

  // What became of a request for a job.
  enum class Outcome { Ok, Unknown, OtherKind };

  explicit PatientListJobs(size_t capacity = kCapacity);
  PatientListJobs(const PatientListJobs&) = delete;
  PatientListJobs& operator=(const PatientListJobs&) = delete;

  // The store the procedures share.
  static PatientListJobs& Shared();
  void SetTimeToLive(std::chrono::seconds ttl);

  // A new job of `kind` for `owner` holding `entries`; returns its number, or "" when the
  // entries alone pass the store's capacity.
  std::string Open(std::string_view kind, int64_t owner, std::vector<std::string> entries = {});

  // Entries `first` to `last` (counted from 1, both included) of the job; none past its end.
  Outcome Read(std::string_view job, std::string_view kind, int64_t owner, size_t first,
               size_t last, std::vector<std::string>& out);

  // Adds one entry to the job; an entry it holds already is not added again. Unknown when the
  // job would outgrow the store's capacity.
  Outcome Append(std::string_view job, std::string_view kind, int64_t owner, std::string entry);

  // Removes the job and hands over its entries.
  Outcome Take(std::string_view job, std::string_view kind, int64_t owner,
               std::vector<std::string>& out);

 private:
  struct Job {
    std::string kind;
    int64_t owner = 0;
    std::vector<std::string> entries;
    Clock::time_point last_use;
    // What Append added, so that a key sent twice is found at once.
    std::unordered_set<std::string> appended = {};
  };

  // The live job of that number, its use time renewed; or the reason there is none.
  Outcome Find(std::string_view job, std::string_view kind, int64_t owner, Job*& found);
  void DropExpired(Clock::time_point now);
  void DropOldestBeyond(size_t capacity);
  // Removes the job and hands back its entries.
  std::vector<std::string> Drop(std::map<std::string, Job, std::less<>>::iterator it);

  std::mutex mutex_;
  const size_t capacity_;
  std::chrono::seconds time_to_live_{1800};
  std::map<std::string, Job, std::less<>> jobs_;
  size_t held_ = 0;    // what counts against the capacity
  uint64_t next_ = 0;  // the next job number
};

}  // namespace zepa::rpc
