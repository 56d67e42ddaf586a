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
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1")}), "0");
  // A lock covers the node's subtree and is refused below and above a held node.
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,1,0)", "1")}), "0");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51)", "1")}), "0");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,2)", "1")}), "1");
  // Unlocking what another session holds does nothing.
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "0");
  EXPECT_EQ(first.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "1")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "0")}), "1");
  EXPECT_EQ(second.First("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,2)", "0")}), "1");
}

TEST_F(LocksTest, AWaitingLockIsGrantedWhenTheHolderDropsItsSocket) {
  const std::string node = "^SCTM(404.57,7)";
  std::optional<AppSession> holder(std::in_place, *server_, "ZEPA,ADMIN");
  AppSession waiter(*server_, "ZEPA,CLERK");
  ASSERT_EQ(holder->First("SC LOCK/UNLOCK NODE", {LockParam(node, "1")}), "1");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(waiter.First("SC LOCK/UNLOCK NODE", {LockParam(node, "1", "1")}), "0");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // The holder goes without a word; the waiter asks with a time-out long enough for the server
  // to notice.
  shutdown(holder->fd(), SHUT_RDWR);
  holder.reset();
  EXPECT_EQ(waiter.First("SC LOCK/UNLOCK NODE", {LockParam(node, "1", "10")}), "1");
}

TEST_F(LocksTest, BadLockRequestsAreErrors) {
  AppSession s(*server_, "ZEPA,CLERK");
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {LockParam(kTeam, "2")}).find("LOCKMODE"),
            std::string::npos);
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {LockParam("^SCTM(404.51,", "1")}).find("global"),
            std::string::npos);
  EXPECT_NE(s.ErrorOf("SC LOCK/UNLOCK NODE", {Literal("^SCTM(404.51,1)")}).find("list"),
            std::string::npos);
}

}  // namespace
}  // namespace zepa::test
