/*
 * Counts failed sign-ons by address and by account, and locks either one for window_ once tries_
 * failures fall within that time. Begin asks whether an attempt may start; Fail or Succeed then
 * reports its outcome and tests the locks again, since other attempts may have set one meanwhile.
 * These three take the mutex, and the helpers count on its being held.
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

// Rounded up and at least 1, so a lock with 0.2 seconds left reads as 1, not 0.
std::chrono::seconds Until(SignOnLockout::Clock::time_point end,
                           SignOnLockout::Clock::time_point now) {
  return std::max(std::chrono::ceil<std::chrono::seconds>(end - now), std::chrono::seconds(1));
}

}  // namespace

SignOnLockout::Record* SignOnLockout::Find(Records& records, const std::string& key,
                                           Clock::time_point now) {
  // This must precede the lookup: a record just created counts as stale, so forgetting afterwards
  // could erase the one r refers to.
  if (records.size() > kForgetAbove) Forget(records, now);
  Record& r = records[key];
  while (!r.failures.empty() && r.failures.front() <= now - window_) r.failures.pop_front();
  return &r;
}

void SignOnLockout::Forget(Records& records, Clock::time_point now) {
  std::erase_if(records, [&](const auto& entry) {
    const Record& r = entry.second;
    return r.locked_until <= now && (r.failures.empty() || r.failures.back() <= now - window_);
  });
}

// An attempt without an account has null in the second place, which users of the array must skip.
std::array<SignOnLockout::Record*, 2> SignOnLockout::RecordsOf(const Attempt& a,
                                                               Clock::time_point now) {
  return {Find(addresses_, a.address, now),
          a.account.empty() ? nullptr : Find(accounts_, a.account, now)};
}

SignOnLockout::Refusal SignOnLockout::LockedOut(const std::array<Record*, 2>& records,
                                                Clock::time_point now) const {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i] && records[i]->locked_until > now)
      return {kWhom[i], Until(records[i]->locked_until, now)};
  return {};
}

SignOnLockout::Refusal SignOnLockout::Begin(const Attempt& a) {
  std::lock_guard lock(mutex_);
  return LockedOut(RecordsOf(a, a.at), a.at);
}

SignOnLockout::Failure SignOnLockout::Fail(const Attempt& a, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto records = RecordsOf(a, now);
  // A failure during a lock is not counted and does not lengthen the lock.
  if (Refusal locked = LockedOut(records, now)) return {0, locked};
  Failure f{tries_, {}};
  for (size_t i = 0; i < records.size(); ++i) {
    Record* r = records[i];
    if (!r) continue;
    r->failures.push_back(now);
    int failed = static_cast<int>(r->failures.size());
    // The record closer to its limit decides: with tries_ at 5, 2 address failures and 4 account
    // failures leave min(3, 1) = 1.
    f.tries_left = std::max(0, std::min(f.tries_left, tries_ - failed));
    if (failed >= tries_) {
      // Cleared so that counting starts afresh when the lock ends.
      r->failures.clear();
      r->locked_until = now + window_;
      if (!f.locked) f.locked = {kWhom[i], window_};
    }
  }
  return f;
}

SignOnLockout::Refusal SignOnLockout::Succeed(const Attempt& a, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Correct codes do not lift a lock. Without one, success wipes only the account's failures; the
  // address keeps its count.
  if (Refusal locked = LockedOut(RecordsOf(a, now), now)) return locked;
  if (!a.account.empty()) accounts_.erase(a.account);
  return {};
}

}  // namespace zepa::rpc
