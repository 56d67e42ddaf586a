// The server-side jobs of the bulk patient windows, held in memory: the lists a builder made
// (read back block by block) and the selection jobs a client fills one patient at a time before
// a filing procedure takes them. One store serves one server; the procedures reach it through
// their services.
//
// A job belongs to the session that opened it, as its user; no other session can read, fill or
// take it. It is kept as long as that session lives, however long the list lies unused, and goes
// with it. Only when the jobs together would take more memory than the store's capacity are the
// least recently used jobs dropped. A dropped job reads as unknown.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "server/rpc/entry_list.h"

namespace zepa::rpc {

class PatientListJobs {
 public:
  // Bytes all jobs together may take: a few million entries.
  static constexpr size_t kCapacity = 256u << 20;
  // What a job takes beside its entries.
  static constexpr size_t kJobBytes = 128;
  // What an entry a client adds takes beside its text: its place in the list and in the set of
  // what was added.
  static constexpr size_t kAppendedBytes = 64;

  struct Owner {
    int64_t user = 0;  // the user's entry number
    int session = 0;   // the session's number
    bool operator==(const Owner&) const = default;
  };

  // What became of a request for a job.
  enum class Outcome { Ok, Unknown, OtherKind };

  explicit PatientListJobs(size_t capacity = kCapacity);
  PatientListJobs(const PatientListJobs&) = delete;
  PatientListJobs& operator=(const PatientListJobs&) = delete;

  void SetCapacity(size_t capacity);

  // A new job of `kind` for `owner` holding `entries`; returns its number, or "" when the
  // entries alone pass the store's capacity.
  std::string Open(std::string_view kind, Owner owner, EntryList entries = {});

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
    EntryList entries;
    uint64_t last_use;  // the store's use count when it was last used
    size_t bytes;       // what it counts against the capacity
    // What Append added, so that a key sent twice is found at once.
    std::unordered_set<std::string> appended = {};
  };
  using Jobs = std::map<std::string, Job, std::less<>>;

  // The job of that number, its use renewed; or the reason there is none.
  Outcome Find(std::string_view job, std::string_view kind, Owner owner, Job*& found);
  void DropOldestBeyond(size_t capacity);
  // Removes the job and hands back its entries.
  EntryList Drop(Jobs::iterator it);

  std::mutex mutex_;
  size_t capacity_;
  Jobs jobs_;
  size_t held_ = 0;    // bytes counted against the capacity
  uint64_t next_ = 0;  // the next job number
  uint64_t uses_ = 0;  // uses of any job so far
};

}  // namespace zepa::rpc
