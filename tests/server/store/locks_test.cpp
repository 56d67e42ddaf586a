#include "server/store/locks.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace zepa::store {
namespace {

using std::chrono::milliseconds;

GlobalRef R(const char* text) {
  return ParseGlobalRef(text);
}

TEST(LocksTest, ALockCoversItsSubtreeAgainstOtherOwners) {
  struct Case {
    const char* held;
    const char* wanted;
    bool granted;
  } cases[] = {
      {"^SCTM(404.51,12)", "^SCTM(404.51,12)", false},
      {"^SCTM(404.51,12)", "^SCTM(404.51,12,0)", false},  // descendant
      {"^SCTM(404.51,12,0)", "^SCTM(404.51,12)", false},  // ancestor
      {"^SCTM(404.51,12)", "^SCTM", false},
      {"^SCTM", "^SCTM(404.57,1)", false},
      {"^SCTM(404.51,12)", "^SCTM(404.51,\"12\")", false},  // the same subscript
      {"^SCTM(404.51,12)", "^SCTM(404.51,13)", true},
      {"^SCTM(404.51,12)", "^SCTM(404.51,120)", true},
      {"^SCTM(404.51,12)", "^SCTM(404.57,12)", true},
      {"^SCTM(404.51,12)", "^SCT(404.51,12)", true},
      {"^SCTM(404.51,12)", "^SCTMX(404.51,12)", true},
  };
  for (const auto& c : cases) {
    LockTable table;
    LockOwner a(table), b(table);
    ASSERT_TRUE(a.Lock(R(c.held), milliseconds(0)));
    EXPECT_EQ(b.Lock(R(c.wanted), milliseconds(0)), c.granted) << c.held << " / " << c.wanted;
  }
}

TEST(LocksTest, OwnerMayRelockAndOneUnlockFrees) {
  LockTable table;
  LockOwner a(table), b(table);
  GlobalRef team = R("^SCTM(404.51,12)");
  EXPECT_TRUE(a.Lock(team, milliseconds(0)));
  EXPECT_TRUE(a.Lock(team, milliseconds(0)));
  EXPECT_TRUE(a.Lock(R("^SCTM(404.51,12,0)"), milliseconds(0)));
  EXPECT_FALSE(b.Unlock(team));
  EXPECT_TRUE(a.Unlock(team));
  EXPECT_FALSE(a.Unlock(team));
  EXPECT_FALSE(b.Lock(team, milliseconds(0)));  // a still holds the 0 node below it
  EXPECT_TRUE(a.Unlock(R("^SCTM(404.51,12,0)")));
  EXPECT_TRUE(b.Lock(team, milliseconds(0)));
}

TEST(LocksTest, ASecondOwnerWaitsUpToItsTimeout) {
  LockTable table;
  LockOwner a(table), b(table);
  GlobalRef team = R("^SCTM(404.51,12)");
  ASSERT_TRUE(a.Lock(team, milliseconds(0)));
  EXPECT_FALSE(b.Lock(team, milliseconds(30)));
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(30));
    a.Unlock(team);
  });
  EXPECT_TRUE(b.Lock(team, milliseconds(10000)));
  release.join();
}

TEST(LocksTest, EndingASessionFreesAllItsLocks) {
  LockTable table;
  LockOwner waiting(table);
  auto session = std::make_unique<LockOwner>(table);
  ASSERT_TRUE(session->Lock(R("^SCTM(404.51,12)"), milliseconds(0)));
  ASSERT_TRUE(session->Lock(R("^SCTM(404.57,30)"), milliseconds(0)));
  std::thread ender([&] {
    std::this_thread::sleep_for(milliseconds(30));
    session.reset();
  });
  EXPECT_TRUE(waiting.Lock(R("^SCTM(404.51,12)"), milliseconds(10000)));
  ender.join();
  EXPECT_TRUE(waiting.Lock(R("^SCTM(404.57,30)"), milliseconds(0)));
  EXPECT_EQ(table.size(), 2u);
}

}  // namespace
}  // namespace zepa::store
