// The server-side jobs of the bulk patient windows, held in memory: the lists a builder made
// (read back block by block) and the selection jobs a client fills one patient at a time before
// a filing procedure takes them.
//
// A job belongs to the user who opened it; nobody else can read, fill or take it. It is kept as
// long as the session that opened it lives, however long the list lies unused, and goes with
// that session. Only when the entries of all jobs together would pass the store's capacity
// are the least recently used jobs dropped. A dropped job reads as unknown.
#pragma once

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
  // Entries held across all jobs, each job counting one more.
  static constexpr size_t kCapacity = 2'000'000;

  struct Owner {
    int64_t user = 0;  // the user's entry number: who may use the job
    int session = 0;   // the session's number: how long the job lives
  };

  // What became of a request for a job.
  enum class Outcome { Ok, Unknown, OtherKind };

  explicit PatientListJobs(size_t capacity = kCapacity);
  PatientListJobs(const PatientListJobs&) = delete;
  PatientListJobs& operator=(const PatientListJobs&) = delete;

  // The store the procedures share.
  static PatientListJobs& Shared();
  void SetCapacity(size_t capacity);

  // A new job of `kind` for `owner` holding `entries`; returns its number, or "" when the
  // entries alone pass the store's capacity.
  std::string Open(std::string_view kind, Owner owner, std::vector<std::string> entries = {});

  // Entries `first` to `last` (counted from 1, both included) of the job; none past its end.
  Outcome Read(std::string_view job, std::string_view kind, Owner owner, size_t first, size_t last,
               std::vector<std::string>& out);

  // Adds one entry to the job; an entry it holds already is not added again. Unknown when the
  // job would outgrow the store's capacity.
  Outcome Append(std::string_view job, std::string_view kind, Owner owner, std::string entry);

  // Removes the job and hands over its entries.
  Outcome Take(std::string_view job, std::string_view kind, Owner owner,
               std::vector<std::string>& out);

  // Drops every job of a session that has ended.
  void EndSession(int session);

 private:
  struct Job {
    std::string kind;
    Owner owner;
    std::vector<std::string> entries;
    uint64_t last_use;  // the store's use count when it was last used
    // What Append added, so that a key sent twice is found at once.
    std::unordered_set<std::string> appended = {};
  };
  using Jobs = std::map<std::string, Job, std::less<>>;

  // The job of that number, its use renewed; or the reason there is none.
  Outcome Find(std::string_view job, std::string_view kind, Owner owner, Job*& found);
  void DropOldestBeyond(size_t capacity);
  // Removes the job and hands back its entries.
  std::vector<std::string> Drop(Jobs::iterator it);

  std::mutex mutex_;
  size_t capacity_;
  Jobs jobs_;
  size_t held_ = 0;    // what counts against the capacity
  uint64_t next_ = 0;  // the next job number
  uint64_t uses_ = 0;  // uses of any job so far
};

}  // namespace zepa::rpc
