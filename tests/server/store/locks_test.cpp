/*
 * Exercises one LockTable shared by several LockOwners. A lock is held by an owner, stands in the
 * way of other owners at the same node, above it and below it, and ends by Unlock or with its
 * owner. Tests of a blocked call run it on a second thread through Waiter, and use WaitersReach to
 * be sure that it is really waiting before they release or interrupt anything. Without that step
 * the release could come first and the test would prove nothing about waking.
 */
#include "server/store/locks.h"

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

namespace zepa::store {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

GlobalRef R(const char* text) {
  return ParseGlobalRef(text);
}

// A wait of zero makes Lock answer at once, so a conflict shows as false. Two owners are needed
// because an owner does not conflict with its own locks.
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

// Locks are not counted: two Lock calls on the team are undone by one Unlock, and the next Unlock
// returns false. The lock on the 0 node is an entry of its own and outlives the team's.
TEST(LocksTest, OwnerMayRelockAndOneUnlockFrees) {
  LockTable table;
  LockOwner a(table), b(table);
  GlobalRef team = R("^SCTM(404.51,12)");
  EXPECT_TRUE(a.Lock(team, milliseconds(0)));
  EXPECT_TRUE(a.Lock(team, milliseconds(0)));
  EXPECT_TRUE(a.Lock(R("^SCTM(404.51,12,0)"), milliseconds(0)));
  // Only the holder can release: the attempt by b returns false and leaves a's lock in place, as
  // the next line shows.
  EXPECT_FALSE(b.Unlock(team));
  EXPECT_TRUE(a.Unlock(team));
  EXPECT_FALSE(a.Unlock(team));
  EXPECT_FALSE(b.Lock(team, milliseconds(0)));  // a still holds the 0 node below it
  EXPECT_TRUE(a.Unlock(R("^SCTM(404.51,12,0)")));
  EXPECT_TRUE(b.Lock(team, milliseconds(0)));
}

// Waits, with a bound, until `n` lock calls are waiting in `table`.
bool WaitersReach(const LockTable& table, size_t n) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for exactly `n`, so a count already above it runs into the time bound and gives false.
  while (table.waiting() != n) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

// A lock call on its own thread, asking for far longer than a release should take to reach it.
struct Waiter {
  // The owner is captured by reference and must outlive the call; the reference is copied, because
  // the parameter is gone once the constructor returns. std::launch::async makes the call start on
  // a thread of its own and not at the first get().
  Waiter(LockOwner& owner, GlobalRef ref)
      : done(std::async(std::launch::async, [&owner, ref] { return owner.Lock(ref, hours(1)); })) {}
  // The lock call's answer, when it comes within half the table's longest wait; a waiter woken
  // only by its time-out misses that.
  std::optional<bool> Answer() {
    if (done.wait_for(LockTable::kLongestWait / 2) != std::future_status::ready) {
      // Lets the late call finish before reporting, so that it no longer uses the owner when the
      // test goes on.
      done.wait();
      return std::nullopt;
    }
    // get() empties the future, so Answer can be called only once.
    return done.get();
  }
  std::future<bool> done;
};

TEST(LocksTest, ASecondOwnerWaitsUpToItsTimeoutAndNoLongerThanTheTableAllows) {
  GlobalRef team = R("^SCTM(404.51,12)");
  {
    LockTable table;
    LockOwner a(table), b(table);
    ASSERT_TRUE(a.Lock(team, milliseconds(0)));
    EXPECT_FALSE(b.Lock(team, milliseconds(30)));
  }
  // The table's own limit of 50 ms cuts short the one hour asked for below.
  LockTable table(milliseconds(50));
  LockOwner a(table), b(table);
  ASSERT_TRUE(a.Lock(team, milliseconds(0)));
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(b.Lock(team, hours(1)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, LockTable::kLongestWait / 2);
  EXPECT_EQ(table.waiting(), 0u);
}

// The waiter is granted the node as soon as it is free, not when its wait runs out.
TEST(LocksTest, UnlockAndTheEndOfASessionWakeTheWaiterAtOnce) {
  struct Case {
    const char* name;
    // Takes the pointer by reference so that a case can destroy the owner itself, leaving `holder`
    // null for the last check.
    std::function<void(std::unique_ptr<LockOwner>&)> release;
  } cases[] = {
      {"unlock", [](auto& holder) { holder->Unlock(R("^SCTM(404.51,12)")); }},
      {"session end", [](auto& holder) { holder.reset(); }},
  };
  for (const Case& c : cases) {
    LockTable table;
    LockOwner waiting(table);
    auto holder = std::make_unique<LockOwner>(table);
    ASSERT_TRUE(holder->Lock(R("^SCTM(404.51,12)"), milliseconds(0)));
    // This second lock tells the cases apart: Unlock of the first node leaves it held, while the
    // end of the owner frees it as well.
    ASSERT_TRUE(holder->Lock(R("^SCTM(404.57,30)"), milliseconds(0)));
    // Declared after the table and both owners, so it is destroyed first. Its future's destructor
    // waits for the lock call to end, which keeps them alive for that call even when an assertion
    // leaves the loop early.
    Waiter waiter(waiting, R("^SCTM(404.51,12)"));
    ASSERT_TRUE(WaitersReach(table, 1)) << c.name;
    c.release(holder);
    EXPECT_EQ(waiter.Answer(), true) << c.name;
    EXPECT_EQ(table.waiting(), 0u) << c.name;
    // The session's end frees every lock it held.
    EXPECT_EQ(waiting.Lock(R("^SCTM(404.57,30)"), milliseconds(0)), !holder) << c.name;
  }
}

TEST(LocksTest, AWaitEndsWhenTheClientHangsUpOrTheServerStops) {
  for (bool hang_up : {true, false}) {
    int client[2], stop[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, client), 0);
    ASSERT_EQ(pipe(stop), 0);
    {
      // The inner scope ends the owners before the descriptors they were given are closed below.
      LockTable table;
      // The waiting owner is given two descriptors to watch during a wait: one end of the client's
      // socket pair and the read end of the stop pipe.
      LockOwner holder(table), waiting(table, {client[0], stop[0]});
      ASSERT_TRUE(holder.Lock(R("^SCTM(404.51,12)"), milliseconds(0)));
      Waiter waiter(waiting, R("^SCTM(404.51,12)"));
      ASSERT_TRUE(WaitersReach(table, 1));
      if (hang_up) {
        close(client[1]);
        // Marks the end as closed, so the cleanup loop does not close the same number twice.
        client[1] = -1;
      } else {
        ASSERT_EQ(write(stop[1], "x", 1), 1);
      }
      // The holder still has its lock, so the wait can only end ungranted.
      EXPECT_EQ(waiter.Answer(), false) << (hang_up ? "hang-up" : "stop");
    }
    for (int fd : {client[0], client[1], stop[0], stop[1]})
      if (fd >= 0) close(fd);
  }
}

}  // namespace
}  // namespace zepa::store
