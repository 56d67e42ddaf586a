// What no single client may do to the server: stay silent for ever, leave its replies untaken
// or open more sessions than the caps allow.
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

std::string Frame(std::string_view procedure) {
  return std::string(wire::kEnvelope) + wire::BuildCall(procedure, "0", {});
}

TEST(SessionLimits, AConnectionThatNeverAnnouncesItselfIsClosed) {
  ServerProcess server({"--idle-limit", "1"});
  net::Fd silent = ConnectRaw(server.port());
  EXPECT_TRUE(ClosedByPeer(silent.get()));
  EXPECT_TRUE(LogShows(server, "closed before the call back: no announcement in time"));
  RawSession after(server.port());
  EXPECT_EQ(after.Lines("XWB IM HERE"), Lines{"1"});
}

TEST(SessionLimits, ASessionEndsAfterTheIdleLimitThatBrokerInfoAdvertises) {
  ServerProcess server({"--idle-limit", "1"});
  RawSession calling(server.port());
  EXPECT_EQ(calling.Lines("XWB GET BROKER INFO"), Lines{"1"});
  // A session that keeps calling lives on past the limit: the limit is on silence.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  for (int i = 0; i < 1000000 && std::chrono::steady_clock::now() < until; ++i)
    ASSERT_EQ(calling.Lines("XWB IM HERE"), Lines{"1"}) << i;
  // A frame begun and never finished counts as silence too.
  RawSession trickling(server.port());
  trickling.Send(Frame("XWB IM HERE").substr(0, 12));
  EXPECT_TRUE(calling.ClosedByServer());
  EXPECT_TRUE(trickling.ClosedByServer());
  EXPECT_TRUE(LogShows(server, "ended: silent for 1 s"));
}

TEST(SessionLimits, AClientThatTakesNoRepliesIsCutOff) {
  ServerProcess server({"--send-limit", "1"});
  RawSession stalled(server.port(), "127.0.0.1", "127.0.0.1", 4096);
  // Calls sent one after another, their replies never read, fill both sides' buffers.
  std::atomic<bool> cut{false};
  std::thread sender([&] {
    std::string frames;
    for (int i = 0; i < 1000; ++i) frames += Frame("XUS INTRO MSG");
    for (int i = 0; i < 200 && !cut; ++i)
      for (std::string_view rest = frames; !rest.empty();) {
        ssize_t n = send(stalled.fd(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        rest.remove_prefix(static_cast<size_t>(n));
      }
  });
  bool logged = false;
  for (int i = 0; i < 6 && !logged; ++i)
    logged = LogShows(server, "ended: the client took no reply for 1 s");
  cut = true;
  shutdown(stalled.fd(), SHUT_RDWR);
  sender.join();
  EXPECT_TRUE(logged);
  RawSession after(server.port());
  EXPECT_EQ(after.Lines("XWB IM HERE"), Lines{"1"});
}

// The answer to an announcement from `local`.
std::string AnnouncementAnswer(unsigned short port, const std::string& local) {
  net::Fd c = ConnectRaw(port, local);
  SendBytes(c.get(), std::string(wire::kEnvelope) + wire::BuildAnnouncement(local, 1, "H"));
  return ReadReply(c.get()).data;
}

TEST(SessionLimits, SessionsPastTheCapsAreRefusedBeforeTheCallBack) {
  ServerProcess server({"--max-sessions", "3", "--max-sessions-per-address", "2"});
  auto first = std::make_unique<RawSession>(server.port());
  RawSession second(server.port());
  EXPECT_EQ(AnnouncementAnswer(server.port(), "127.0.0.1"),
            "Too many sessions are open from 127.0.0.1; close one and try again.");
  RawSession elsewhere(server.port(), "127.0.0.2", "127.0.0.2");
  EXPECT_EQ(AnnouncementAnswer(server.port(), "127.0.0.3"),
            "The server is serving as many sessions as it can; try again later.");
  EXPECT_TRUE(LogShows(server, "refused a connection from 127.0.0.3"));
  // Its end is logged too, as a session's is.
  EXPECT_TRUE(LogShows(server, "closed the refused connection from 127.0.0.3: the client left"));
  for (RawSession* s : {first.get(), &second, &elsewhere})
    EXPECT_EQ(s->Lines("XWB IM HERE"), Lines{"1"});

  // A session that ends makes room; the server learns of its end a moment after the client.
  first->Send(std::string(wire::kEnvelope) + wire::ByeMessage());
  first->ReadReply();
  ASSERT_TRUE(first->ClosedByServer());
  first.reset();
  std::unique_ptr<RawSession> again;
  for (int i = 0; i < 100 && !again; ++i) {
    try {
      again = std::make_unique<RawSession>(server.port());
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Lines("XWB IM HERE"), Lines{"1"});
}

}  // namespace
}  // namespace zepa::test
