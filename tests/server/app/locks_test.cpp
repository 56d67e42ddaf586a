// "SC LOCK/UNLOCK NODE": a node locked by one session is refused to another until the first
// unlocks it or its connection goes, however it goes.
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

wire::Param LockParam(const std::string& node, const std::string& mode,
                      const std::string& timeout = "0") {
  return Named({{"NODE", node}, {"LOCKMODE", mode}, {"TIMEOUT", timeout}});
}

class LocksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
  static constexpr const char* kTeam = "^SCTM(404.51,1)";
};

TEST_F(LocksTest, ALockHeldByOneSessionIsRefusedToAnother) {
  AppSession first(*server_, "ZEPA,ADMIN"), second(*server_, "ZEPA,CLERK");
  EXPECT_EQ(first.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1", "10")}), "1");
  EXPECT_EQ(first.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1")}), "1");  // its own again
  // A refusal names the holder after the "0".
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1")}), "0^ZEPA,ADMIN");
  // A lock covers the node's subtree and is refused below a held node.
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,1,0)", "1")}),
            "0^ZEPA,ADMIN");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,2)", "1")}), "1");
  // Unlocking what another session holds does nothing.
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "0");
  EXPECT_EQ(first.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,2)", "0")}), "1");
}

// Waits that clients ask for at their longest: the server's cap shortens them to 20 s, and a
// waiter that is granted its node well before that was woken, not timed out.
constexpr const char* kLongWait = "30";
constexpr auto kPrompt = std::chrono::seconds(10);

TEST_F(LocksTest, AWaitingLockIsGrantedWhenTheHolderDropsItsSocket) {
  const std::string node = "^SCTM(404.57,7)";
  std::optional<AppSession> holder(std::in_place, *server_, "ZEPA,ADMIN");
  AppSession waiter(*server_, "ZEPA,CLERK");
  ASSERT_EQ(holder->First("SC LOCK/UNLOCK NODE", {LockParam(node, "1")}), "1");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.First("SC LOCK/UNLOCK NODE", {LockParam(node, "1", "1")}), "0^ZEPA,ADMIN");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // The holder goes without a word.
  shutdown(holder->fd(), SHUT_RDWR);
  holder.reset();
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.First("SC LOCK/UNLOCK NODE", {LockParam(node, "1", kLongWait)}), "1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
}

// A client killed while it waits for one node must not keep the others it holds until that
// wait ends.
TEST_F(LocksTest, AClientThatLeavesWhileWaitingLosesItsLocksAtOnce) {
  const std::string mine = "^SCTM(404.51,3)", theirs = "^SCTM(404.51,4)";
  std::optional<AppSession> leaving(std::in_place, *server_, "ZEPA,ADMIN");
  AppSession holder(*server_, "ZEPA,CLERK"), next(*server_, "ZEPA,CLERK");
  ASSERT_EQ(leaving->First("SC LOCK/UNLOCK NODE", {LockParam(mine, "1")}), "1");
  ASSERT_EQ(holder.First("SC LOCK/UNLOCK NODE", {LockParam(theirs, "1")}), "1");
  leaving->Send(std::string(wire::kEnvelope) +
                wire::BuildCall("SC LOCK/UNLOCK NODE", "0", {LockParam(theirs, "1", kLongWait)}));
  leaving.reset();
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(next.First("SC LOCK/UNLOCK NODE", {LockParam(mine, "1", kLongWait)}), "1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, kPrompt);
  EXPECT_EQ(holder.First("SC LOCK/UNLOCK NODE", {LockParam(theirs, "0")}), "1");
  EXPECT_EQ(next.First("SC LOCK/UNLOCK NODE", {LockParam(mine, "0")}), "1");
}

TEST_F(LocksTest, BadLockRequestsAreErrors) {
  AppSession s(*server_, "ZEPA,CLERK");
  // Only an entry of a served file, or a node within one, can be locked: never a whole global,
  // a file, its header or its indexes.
  for (const char* node : {"^SCTM", "^SCTM(404.51)", "^SCTM(404.51,0)", "^SCTM(404.51,\"B\")",
                           "^SCTM(404.51,-1)", "^SCTM(404.9,1)", "^XTMP(1)", "^DPT"}) {
    for (const char* mode : {"1", "0"})
      EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {LockParam(node, mode)}).find("can be locked"),
                std::string::npos)
          << node << " " << mode;
  }
  EXPECT_EQ(s.First("SC LOCK/UNLOCK NODE", {LockParam("^DPT(5)", "1")}), "1");
  EXPECT_EQ(s.First("SC LOCK/UNLOCK NODE", {LockParam("^DPT(5)", "0")}), "1");
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "2")}).find("LOCKMODE"),
            std::string::npos);
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,", "1")}).find("global"),
            std::string::npos);
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {Literal("^SCTM(404.51,1)")}).find("list"),
            std::string::npos);
}

}  // namespace
}  // namespace zepa::test
