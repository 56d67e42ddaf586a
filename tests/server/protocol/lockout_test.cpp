// The lock-out's count and window, on a clock the test advances.
#include "server/rpc/lockout.h"

#include <gtest/gtest.h>

namespace zepa::rpc {
namespace {

using std::chrono::seconds;
using Clock = SignOnLockout::Clock;

// One try: its address, its account, whether its codes were right, when it is made (seconds
// after the start) and what it must come to: "refused by address", "refused by account",
// "failed, N left", "locked out" or "signed on".
struct Try {
  const char* address;
  const char* account;
  bool right;
  int at;
  std::string expected;
};

std::string Outcome(SignOnLockout& lockout, const Try& t, Clock::time_point start) {
  SignOnLockout::Attempt a{t.address, t.account, start + seconds(t.at)};
  if (auto refused = lockout.Begin(a))
    return refused.whom == SignOnLockout::Refusal::Address ? "refused by address"
                                                           : "refused by account";
  if (t.right) {
    lockout.Succeed(a);
    return "signed on";
  }
  auto failure = lockout.Fail(a, a.at);
  if (failure.locked) return "locked out";
  return "failed, " + std::to_string(failure.tries_left) + " left";
}

TEST(SignOnLockoutCount, FailuresAreCountedPerAddressAndPerAccountWithinTheWindow) {
  struct Scenario {
    const char* name;
    std::vector<Try> tries;
  };
  // Three failures within 60 s lock out for 60 s.
  const Scenario scenarios[] = {
      {"failures older than the window no longer count",
       {{"A", "u1", false, 0, "failed, 2 left"},
        {"A", "u1", false, 10, "failed, 1 left"},
        {"A", "u1", false, 61, "failed, 1 left"},
        {"A", "u1", false, 65, "locked out"}}},
      {"a lock-out lasts the window, and then the right codes sign on",
       {{"A", "u1", false, 0, "failed, 2 left"},
        {"A", "u2", false, 0, "failed, 1 left"},
        {"A", "u3", false, 5, "locked out"},
        {"A", "u4", true, 64, "refused by address"},
        {"A", "u4", true, 65, "signed on"}}},
      {"one account tried from many addresses is locked out everywhere",
       {{"A", "u1", false, 0, "failed, 2 left"},
        {"B", "u1", false, 1, "failed, 1 left"},
        {"C", "u1", false, 2, "locked out"},
        {"D", "u1", true, 3, "refused by account"},
        {"D", "u2", true, 3, "signed on"}}},
      {"a success clears its own account's count, never its address's",
       {{"A", "u1", false, 0, "failed, 2 left"},
        {"A", "u1", false, 1, "failed, 1 left"},
        {"A", "u2", true, 2, "signed on"},
        {"A", "u1", true, 3, "signed on"},
        {"B", "u1", false, 4, "failed, 2 left"},
        {"A", "u3", false, 5, "locked out"}}},
      {"tries without an account count for the address",
       {{"A", "", false, 0, "failed, 2 left"},
        {"A", "", false, 0, "failed, 1 left"},
        {"A", "", false, 0, "locked out"},
        {"A", "", false, 1, "refused by address"}}},
  };
  for (const Scenario& s : scenarios) {
    SignOnLockout lockout(3, seconds(60));
    Clock::time_point start = Clock::now();
    for (size_t i = 0; i < s.tries.size(); ++i)
      EXPECT_EQ(Outcome(lockout, s.tries[i], start), s.tries[i].expected)
          << s.name << ", try " << i + 1;
  }
}

// Guesses sent together are counted as they begin: only as many as may fail are checked.
TEST(SignOnLockoutCount, TriesAreCountedBeforeTheirCodesAreChecked) {
  SignOnLockout lockout(3, seconds(60));
  Clock::time_point now = Clock::now();
  std::vector<SignOnLockout::Attempt> begun;
  for (const char* account : {"u1", "u2", "u3", "u4"}) {
    SignOnLockout::Attempt a{"A", account, now};
    if (!lockout.Begin(a)) begun.push_back(a);
  }
  ASSERT_EQ(begun.size(), 3u);
  // The right codes of one of them give its place back.
  lockout.Succeed(begun[0]);
  EXPECT_FALSE(lockout.Begin({"A", "u5", now}));
  auto refused = lockout.Begin({"A", "u6", now + seconds(10)});
  EXPECT_EQ(refused.whom, SignOnLockout::Refusal::Address);
  EXPECT_EQ(refused.left, seconds(50));
}

}  // namespace
}  // namespace zepa::rpc
