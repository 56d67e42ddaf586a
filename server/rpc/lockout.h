// Counts failed sign-ons (and failed verify-code changes) per account and per client address.
// A try is counted the moment it begins, before its codes are checked, so guesses sent in
// parallel cannot all pass the check before the first of them fails; a try whose codes were
// right is taken back, and clears the count of its account only, never the address's. After
// `tries` failures within the window an account, or an address, is refused for the length of
// the window. The caller gives the time, so a test can advance it.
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
    Refusal locked;      // set when this failure locked one of them out
  };

  // Counts the try, unless its address or account is locked out or already has as many tries
  // counted (some perhaps still being checked) as it may fail: then it says which.
  Refusal Begin(const Attempt& attempt);
  // The try failed.
  Failure Fail(const Attempt& attempt, Clock::time_point now);
  // The codes were right: the try is taken back and the account's failures are forgotten.
  void Succeed(const Attempt& attempt);

 private:
  struct Record {
    std::deque<Clock::time_point> tries;  // counted, oldest first
    Clock::time_point locked_until{};
  };
  using Records = std::map<std::string, Record>;
  // The record of `key`, made when there is none, without the tries older than the window.
  Record* Find(Records& records, const std::string& key, Clock::time_point now);
  void Forget(Records& records, Clock::time_point now);
  // The records of the try's address and of its account (null when it names none).
  std::array<Record*, 2> RecordsOf(const Attempt& attempt, Clock::time_point now);

  const int tries_;
  const std::chrono::seconds window_;
  std::mutex mutex_;
  Records addresses_, accounts_;
};

}  // namespace zepa::rpc
