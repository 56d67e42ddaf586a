/*
 * Keeps numbered lists of strings in memory, guarded by one mutex and bounded by a total weight.
 * The public methods take the lock; Find, DropOldestBeyond and Drop expect it held already,
 * because a std::mutex cannot be locked twice by one thread. Read, Append and Take reach a job
 * through Find, which also renews the use count that eviction goes by. held_ must stay equal to
 * the entries of the jobs plus one per job, so removals go through Drop.
 */
#include "server/rpc/patient_list_jobs.h"

#include <algorithm>

namespace zepa::rpc {

PatientListJobs::PatientListJobs(size_t capacity) : capacity_(capacity) {
  // Numbers start from the wall clock, so a number handed out before a restart does not name a
  // job made after it.
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // The factor leaves a thousand numbers for each second: a start at second 5 sets 5000, and the
  // first job is 5001.
  next_ =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count()) *
      1000;
}

PatientListJobs& PatientListJobs::Shared() {
  static PatientListJobs jobs;
  return jobs;
}

void PatientListJobs::SetCapacity(size_t capacity) {
  std::lock_guard lock(mutex_);
  capacity_ = capacity;
  DropOldestBeyond(capacity_);
}

std::string PatientListJobs::Open(std::string_view kind, Owner owner,
                                  std::vector<std::string> entries) {
  std::lock_guard lock(mutex_);
  size_t weight = entries.size() + 1;
  // This check also keeps the subtraction below from wrapping. With capacity 10, three entries
  // weigh 4, and old jobs go until held_ is at most 6.
  if (weight > capacity_) return {};
  DropOldestBeyond(capacity_ - weight);
  std::string number = std::to_string(++next_);
  held_ += weight;
  jobs_.emplace(number, Job{std::string(kind), owner, std::move(entries), ++uses_});
  return number;
}

PatientListJobs::Outcome PatientListJobs::Read(std::string_view job, std::string_view kind,
                                               Owner owner, size_t first, size_t last,
                                               std::vector<std::string>& out) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  const auto& entries = found->entries;
  // An invalid range is still Ok and leaves `out` untouched. For 3 to 9 of five entries, offsets 2
  // to 4 are copied.
  if (first >= 1 && first <= last && first <= entries.size()) {
    auto begin = entries.begin() + static_cast<std::ptrdiff_t>(first - 1);
    auto end = entries.begin() + static_cast<std::ptrdiff_t>(std::min(last, entries.size()));
    out.assign(begin, end);
  }
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Append(std::string_view job, std::string_view kind,
                                                 Owner owner, std::string entry) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  if (found->appended.contains(entry)) return Outcome::Ok;
  // A full store refuses the entry instead of evicting, and the job stays. A repeated entry was
  // answered Ok above, even when full.
  if (held_ >= capacity_) return Outcome::Unknown;
  found->appended.insert(entry);
  found->entries.push_back(std::move(entry));
  ++held_;
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Take(std::string_view job, std::string_view kind,
                                               Owner owner, std::vector<std::string>& out) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  // Find has just succeeded under the same lock, so this lookup cannot return end().
  out = Drop(jobs_.find(job));
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Find(std::string_view job, std::string_view kind,
                                               Owner owner, Job*& found) {
  auto it = jobs_.find(job);
  // Another user's job reads as unknown: its number tells the caller nothing.
  if (it == jobs_.end() || it->second.owner.user != owner.user) return Outcome::Unknown;
  if (it->second.kind != kind) return Outcome::OtherKind;
  it->second.last_use = ++uses_;
  found = &it->second;
  return Outcome::Ok;
}

void PatientListJobs::EndSession(int session) {
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    // Drop erases `it`, so its successor must be taken first; erasing from a map leaves other
    // iterators valid.
    auto next = std::next(it);
    if (it->second.owner.session == session) Drop(it);
    it = next;
  }
}

void PatientListJobs::DropOldestBeyond(size_t capacity) {
  while (held_ > capacity && !jobs_.empty()) {
    auto oldest = std::min_element(jobs_.begin(), jobs_.end(), [](const auto& a, const auto& b) {
      return a.second.last_use < b.second.last_use;
    });
    Drop(oldest);
  }
}

std::vector<std::string> PatientListJobs::Drop(Jobs::iterator it) {
  // The size has to be read before the entries are moved out.
  held_ -= it->second.entries.size() + 1;
  std::vector<std::string> entries = std::move(it->second.entries);
  jobs_.erase(it);
  return entries;
}

}  // namespace zepa::rpc
