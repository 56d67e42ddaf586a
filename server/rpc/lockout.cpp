/*
 * Limits sign-on tries with a sliding window of start times and a timed lock-out, kept per address
 * and per account. Begin adds the start time to both records, or refuses and adds it to neither.
 * The caller then reports the outcome to Fail or Succeed with the same Attempt, since Succeed
 * finds the try by its start time. One mutex guards both maps: the public methods take it, and the
 * helpers rely on it being held.
 */
#include "server/rpc/lockout.h"

#include <algorithm>
#include <array>

namespace zepa::rpc {
namespace {

constexpr size_t kForgetAbove = 1024;  // records kept before the stale ones are dropped
// Whom the records that RecordsOf returns stand for, in its order.
constexpr SignOnLockout::Refusal::Whom kWhom[] = {SignOnLockout::Refusal::Address,
                                                  SignOnLockout::Refusal::Account};

std::chrono::seconds Until(SignOnLockout::Clock::time_point end,
                           SignOnLockout::Clock::time_point now) {
  // Rounds up and never gives zero: 1.2 seconds left becomes 2.
  return std::max(std::chrono::ceil<std::chrono::seconds>(end - now), std::chrono::seconds(1));
}

}  // namespace

SignOnLockout::Record* SignOnLockout::Find(Records& records, const std::string& key,
                                           Clock::time_point now) {
  // Must come before the lookup: a new record is empty and unlocked, so a later purge would erase
  // it.
  if (records.size() > kForgetAbove) Forget(records, now);
  Record& r = records[key];
  while (!r.tries.empty() && r.tries.front() <= now - window_) r.tries.pop_front();
  return &r;
}

void SignOnLockout::Forget(Records& records, Clock::time_point now) {
  std::erase_if(records, [&](const auto& entry) {
    const Record& r = entry.second;
    return r.locked_until <= now && (r.tries.empty() || r.tries.back() <= now - window_);
  });
}

std::array<SignOnLockout::Record*, 2> SignOnLockout::RecordsOf(const Attempt& a,
                                                               Clock::time_point now) {
  // The maps are separate, so a purge during the second lookup cannot invalidate the first
  // pointer.
  return {Find(addresses_, a.address, now),
          a.account.empty() ? nullptr : Find(accounts_, a.account, now)};
}

SignOnLockout::Refusal SignOnLockout::Begin(const Attempt& a) {
  std::lock_guard lock(mutex_);
  auto records = RecordsOf(a, a.at);
  for (size_t i = 0; i < records.size(); ++i) {
    Record* r = records[i];
    if (!r) continue;
    if (r->locked_until > a.at) return {kWhom[i], Until(r->locked_until, a.at)};
    // With 3 tries and a 900-second window, tries at 0, 100 and 200 refuse one at 300 for 600
    // seconds.
    if (static_cast<int>(r->tries.size()) >= tries_)
      return {kWhom[i], Until(r->tries.front() + window_, a.at)};
  }
  for (Record* r : records)
    if (r) r->tries.push_back(a.at);
  return {};
}

SignOnLockout::Failure SignOnLockout::Fail(const Attempt& a, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto records = RecordsOf(a, now);
  Failure f{tries_, {}};
  for (size_t i = 0; i < records.size(); ++i) {
    Record* r = records[i];
    if (!r) continue;
    int failed = static_cast<int>(r->tries.size());
    f.tries_left = std::max(0, std::min(f.tries_left, tries_ - failed));
    if (failed >= tries_) {
      // The lock-out replaces the counted tries, so counting starts from zero once it ends.
      r->tries.clear();
      r->locked_until = now + window_;
      if (!f.locked) f.locked = {kWhom[i], window_};
    }
  }
  return f;
}

void SignOnLockout::Succeed(const Attempt& a) {
  std::lock_guard lock(mutex_);
  if (!a.account.empty()) accounts_.erase(a.account);
  if (auto it = addresses_.find(a.address); it != addresses_.end()) {
    auto& tries = it->second.tries;
    if (auto own = std::find(tries.begin(), tries.end(), a.at); own != tries.end())
      tries.erase(own);
  }
}

}  // namespace zepa::rpc
