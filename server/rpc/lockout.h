// Counts failed sign-ons (and failed verify-code changes) per account and per client address.
// After `tries` failures within the window an account, or an address, is refused for the length
// of the window. Only failures count: tries still being checked and tries whose codes were right
// never do, so colleagues signing on together from one address are not taken for guessers.
// Each try is judged when its check ends, in the order the checks end, and a try whose check
// ends after a lock-out is refused whatever its codes: guesses sent in parallel therefore learn
// no more than the same guesses sent one after the other, at most `tries` of them. A right try
// clears the count of its account only, never the address's. The caller gives the time, so a
// test can advance it.
#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace zepa::rpc {

class SignOnLockout {
 public:
  using Clock = std::chrono::steady_clock;

  // One try: where it comes from, the account it is for (empty when its codes name none) and
  // when it began.
  struct Attempt {
    std::string address;
    std::string account;
    Clock::time_point at;
  };
  // Why a try may not be made, and for how long that holds.
  struct Refusal {
    enum Whom { Nobody, Address, Account } whom = Nobody;
    std::chrono::seconds left{0};
    explicit operator bool() const { return whom != Nobody; }
  };

  SignOnLockout(int tries, std::chrono::seconds window) : tries_(tries), window_(window) {}

  struct Failure {
    int tries_left = 0;  // failures the address and the account still allow before a lock-out
    Refusal locked;      // set when the address or the account is now locked out
  };

  // Refuses the try while its address or its account is locked out.
  Refusal Begin(const Attempt& attempt);
  // The try's codes were wrong: counted, unless a lock-out came while they were checked.
  Failure Fail(const Attempt& attempt, Clock::time_point now);
  // The try's codes were right: its account's failures are forgotten. Refused instead when a
  // lock-out came while they were checked.
  Refusal Succeed(const Attempt& attempt, Clock::time_point now);

 private:
  struct Record {
    std::deque<Clock::time_point> failures;  // oldest first
    Clock::time_point locked_until{};
  };
  using Records = std::map<std::string, Record>;
  // The record of `key`, made when there is none, without the failures older than the window.
  Record* Find(Records& records, const std::string& key, Clock::time_point now);
  void Forget(Records& records, Clock::time_point now);
  // The records of the try's address and of its account (null when it names none).
  std::array<Record*, 2> RecordsOf(const Attempt& attempt, Clock::time_point now);
  // Which of `records` is locked out at `now`, if any; the mutex is held.
  Refusal LockedOut(const std::array<Record*, 2>& records, Clock::time_point now) const;

  const int tries_;
  const std::chrono::seconds window_;
  std::mutex mutex_;
  Records addresses_, accounts_;
};

}  // namespace zepa::rpc
