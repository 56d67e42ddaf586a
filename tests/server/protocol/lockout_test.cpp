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
  if (t.right) return lockout.Succeed(a, a.at) ? "locked out" : "signed on";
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

// Tries under way together are judged as their checks end: tries in progress count for
// nothing, a right one never counts, and one that ends after a lock-out is refused.
TEST(SignOnLockoutCount, TriesUnderWayAreJudgedAsTheirChecksEnd) {
  SignOnLockout lockout(3, seconds(60));
  Clock::time_point now = Clock::now();
  std::vector<SignOnLockout::Attempt> begun;
  for (const char* account : {"u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8"}) {
    SignOnLockout::Attempt a{"A", account, now};
    ASSERT_FALSE(lockout.Begin(a)) << account;
    begun.push_back(a);
  }
  EXPECT_FALSE(lockout.Succeed(begun[0], now));
  EXPECT_EQ(lockout.Fail(begun[1], now).tries_left, 2);
  EXPECT_FALSE(lockout.Succeed(begun[2], now));
  EXPECT_EQ(lockout.Fail(begun[3], now).tries_left, 1);
  EXPECT_FALSE(lockout.Succeed(begun[4], now + seconds(1)));
  EXPECT_EQ(lockout.Fail(begun[5], now + seconds(2)).locked.whom, SignOnLockout::Refusal::Address);
  // The two still being checked are refused, right codes or not, for what is left of the window.
  auto late = lockout.Succeed(begun[6], now + seconds(12));
  EXPECT_EQ(late.whom, SignOnLockout::Refusal::Address);
  EXPECT_EQ(late.left, seconds(50));
  EXPECT_TRUE(lockout.Fail(begun[7], now + seconds(12)).locked);
  EXPECT_TRUE(lockout.Begin({"A", "u9", now + seconds(61)}));
  EXPECT_FALSE(lockout.Begin({"A", "u9", now + seconds(62)}));
}

}  // namespace
}  // namespace zepa::rpc
