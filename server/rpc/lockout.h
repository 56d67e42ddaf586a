// Refuses sign-on from an address after too many failed tries within a time window, for the
// length of that window.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace zepa::rpc {

class SignOnLockout {
 public:
  using Clock = std::chrono::steady_clock;
  SignOnLockout(int tries, std::chrono::seconds window) : tries_(tries), window_(window) {}

  // How long the address stays locked out; zero when it is not.
  std::chrono::seconds LockedFor(const std::string& address, Clock::time_point now);
  // Counts a failed try; true when it locks the address out.
  bool Fail(const std::string& address, Clock::time_point now);
  void Succeed(const std::string& address);

 private:
  struct Record {
    std::deque<Clock::time_point> failures;
    Clock::time_point locked_until{};
  };
  void Forget(Clock::time_point now);

  const int tries_;
  const std::chrono::seconds window_;
  std::mutex mutex_;
  std::map<std::string, Record> records_;
};

}  // namespace zepa::rpc
