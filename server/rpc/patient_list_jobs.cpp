/*
 * Keeps numbered jobs in one map behind one mutex, with a running byte count that Open and Append
 * raise and Drop lowers. Read, Append and Take go through Find, which checks owner and kind and
 * renews the job's place in the order of use. Open and SetCapacity make room by dropping the jobs
 * used longest ago. The private methods take no lock themselves, so their callers must hold it.
 */
#include "server/rpc/patient_list_jobs.h"

#include <algorithm>
#include <chrono>

namespace zepa::rpc {

PatientListJobs::PatientListJobs(size_t capacity) : capacity_(capacity) {
  // Numbers start from the wall clock, so a number handed out before a restart does not name a
  // job made after it.
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A start at second 1,700,000,000 gives 1,700,000,000,000, and the first job is one above it.
  // The factor leaves a thousand numbers for each second of running time before they could reach
  // those of a later start.
  next_ =
      static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count()) *
      1000;
}

void PatientListJobs::SetCapacity(size_t capacity) {
  std::lock_guard lock(mutex_);
  capacity_ = capacity;
  DropOldestBeyond(capacity_);
}

std::string PatientListJobs::Open(std::string_view kind, Owner owner, EntryList entries) {
  std::lock_guard lock(mutex_);
  size_t weight = kJobBytes + entries.Bytes();
  // Refused before anything is dropped, which also keeps the subtraction below from wrapping. With
  // a capacity of 1000 and a weight of 400, older jobs go until at most 600 bytes are held.
  if (weight > capacity_) return {};
  DropOldestBeyond(capacity_ - weight);
  std::string number = std::to_string(++next_);
  held_ += weight;
  jobs_.emplace(number, Job{std::string(kind), owner, std::move(entries), ++uses_, weight});
  return number;
}

PatientListJobs::Outcome PatientListJobs::Read(std::string_view job, std::string_view kind,
                                               Owner owner, size_t first, size_t last,
                                               std::vector<std::string>& out) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  const EntryList& entries = found->entries;
  out.clear();
  // A first of 0 would wrap around in the subtraction. Entries 201 to 400 of a list of 250 give
  // its last 50.
  if (first >= 1 && first <= last)
    for (size_t i = first - 1; i < std::min(last, entries.size()); ++i)
      out.emplace_back(entries[i]);
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Append(std::string_view job, std::string_view kind,
                                                 Owner owner, std::string entry) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  if (found->appended.contains(entry)) return Outcome::Ok;
  // The text counts twice, once for the list and once for the set: 10 characters weigh 84.
  size_t weight = 2 * entry.size() + kAppendedBytes;
  if (held_ + weight > capacity_) return Outcome::Unknown;
  found->entries.Add(entry);
  found->appended.insert(std::move(entry));
  found->bytes += weight;
  held_ += weight;
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Take(std::string_view job, std::string_view kind,
                                               Owner owner, std::vector<std::string>& out) {
  std::lock_guard lock(mutex_);
  Job* found = nullptr;
  if (Outcome o = Find(job, kind, owner, found); o != Outcome::Ok) return o;
  out = Drop(jobs_.find(job)).Strings();
  return Outcome::Ok;
}

PatientListJobs::Outcome PatientListJobs::Find(std::string_view job, std::string_view kind,
                                               Owner owner, Job*& found) {
  auto it = jobs_.find(job);
  // Another session's job reads as unknown: its number tells the caller nothing.
  if (it == jobs_.end() || it->second.owner != owner) return Outcome::Unknown;
  if (it->second.kind != kind) return Outcome::OtherKind;
  it->second.last_use = ++uses_;
  found = &it->second;
  return Outcome::Ok;
}

void PatientListJobs::EndSession(int session) {
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    // Drop erases the element, so its successor is fetched first.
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

EntryList PatientListJobs::Drop(Jobs::iterator it) {
  // The weight comes off and the entries move out before the erase destroys the job.
  held_ -= it->second.bytes;
  EntryList entries = std::move(it->second.entries);
  jobs_.erase(it);
  return entries;
}

}  // namespace zepa::rpc
