// A server killed while a client files in a loop loses no filing it acknowledged, and leaves
// no entry without its indexes nor an index without its entry.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

struct Filed {
  std::string name, ien;
};

// Adds positions to RED TEAM [1] until the server goes away; returns those acknowledged.
void FileUntilTheServerGoes(const ServerProcess& server, std::vector<Filed>& acknowledged,
                            std::mutex& m) {
  try {
    AppSession admin(server, "ZEPA,ADMIN");
    for (int n = 1;; ++n) {
      std::string name = "CRASH POSITION " + std::to_string(n);
      wire::Param values{wire::Kind::List,
                         "",
                         {{"1", "404.57^.01^+1,^" + name},
                          {"2", "404.57^.02^+1,^1"},
                          {"3", "404.57^.03^+1,^1"},
                          {"4", "404.57^.08^+1,^" + std::to_string(n)}}};
      Lines filed = admin.Lines("DDR FILER", {Literal("ADD"), values, Literal("")});
      if (filed.size() != 2 || filed[0] != "[Data]") return;
      std::lock_guard lock(m);
      acknowledged.push_back({name, Piece(filed[1], "^", 2)});
    }
  } catch (const std::exception&) {
    // The server was killed during a call.
  }
}

TEST(CrashSafety, EveryAcknowledgedFilingSurvivesAKill) {
  ServerProcess server;
  std::vector<Filed> acknowledged;
  std::mutex m;
  std::thread client([&] { FileUntilTheServerGoes(server, acknowledged, m); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    {
      std::lock_guard lock(m);
      if (acknowledged.size() >= 25) break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the client filed too little";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(server.Kill(SIGKILL), -SIGKILL);
  client.join();
  server.Restart();

  AppSession admin(server, "ZEPA,ADMIN");
  auto node = [&](const std::string& ref) { return admin.First("SC GLOBAL NODE", {Literal(ref)}); };
  for (const Filed& f : acknowledged) {
    std::string zero = node("^SCTM(404.57," + f.ien + ",0)");
    EXPECT_EQ(Piece(zero, "^", 1), f.name);
    EXPECT_EQ(Piece(zero, "^", 2), "1");
    EXPECT_EQ(node("^SCTM(404.57,\"B\",\"" + f.name + "\"," + f.ien + ")"), "") << f.name;
    EXPECT_EQ(node("^SCTM(404.57,\"C\",1," + f.ien + ")"), "") << f.name;
    EXPECT_EQ(node("^SCTM(404.57,\"APRIMARY\",\"" + f.name + "\",1)"), f.ien) << f.name;
  }
  // What the indexes hold is there, and the counts agree: at most the filing in flight when
  // the server died was done without its answer.
  Lines listed = admin.Lines("DDR LISTER", {Named({{"FILE", "404.57"},
                                                   {"FIELDS", ".01;.02;"},
                                                   {"FLAGS", "PI"},
                                                   {"MAX", "*"},
                                                   {"PART", "CRASH POSITION "},
                                                   {"OPTIONS", ""}})});
  ASSERT_GE(listed.size(), 2u);
  size_t crashed = listed.size() - 2;
  EXPECT_GE(crashed, acknowledged.size());
  EXPECT_LE(crashed, acknowledged.size() + 1);
  for (size_t i = 1; i + 1 < listed.size(); ++i) {
    std::string ien = Piece(listed[i], "^", 1), name = Piece(listed[i], "^", 2);
    EXPECT_EQ(Piece(node("^SCTM(404.57," + ien + ",0)"), "^", 1), name);
    EXPECT_EQ(node("^SCTM(404.57,\"APRIMARY\",\"" + name + "\",1)"), ien);
  }
  auto count = [&](const char* xref) {
    return admin.First("SC GLOBAL NODE COUNT",
                       {Named({{"ROOT", "^SCTM(404.57)"}, {"XREF", xref}, {"VALUE", "1"}})});
  };
  EXPECT_EQ(count("C"), std::to_string(4 + crashed));
  EXPECT_EQ(count("ATMPOS"), std::to_string(4 + crashed));
}

}  // namespace
}  // namespace zepa::test
