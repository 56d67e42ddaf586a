// The connection itself: announcement and call back, #BYE#, unknown procedures, refusals before
// sign-on, malformed frames, restart and shutdown.
#include <signal.h>
#include <sys/socket.h>

#include <memory>

#include <gtest/gtest.h>

#include "common/cipher.h"
#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

using namespace std::string_literals;

// Sends hand-built frames to a running server and checks the bytes it answers and the lines it
// logs. The SessionTest cases share one server and therefore one log, so the bad-frame cases count
// a line's occurrences before and after instead of looking for it once. The ServerLifetime cases
// restart, stop or misconfigure a server, so they start their own.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The envelope takes bytes 0 to 4 and the five digits of the frame length bytes 5 to 9; the
// malformed frames below are cut at those two places.
std::string Frame(std::string_view procedure, std::vector<wire::Param> params = {}) {
  return std::string(wire::kEnvelope) + wire::BuildCall(procedure, "0", params);
}

class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(SessionTest, AnnouncementIsAcceptedAndCallsBackWhereTheConnectionCameFrom) {
  // The client connects from 127.0.0.2 and listens there, but names 127.0.0.1: only a call back
  // to the connection's own address reaches it.
  RawSession s(server_->port(), "127.0.0.1", "127.0.0.2");
  s.Send(Frame("XWB IM HERE"));
  // The two zero bytes are the empty header segments, followed by the data and the end byte 4. The
  // literal is split because "\01" would be read as one octal escape and swallow the digit.
  EXPECT_EQ(ReadReplyBytes(s.fd()),
            "\0\0"s
            "1\x04");
  EXPECT_NE(ReadLog(*server_).find("announced address 127.0.0.1 differs from the connection's "
                                   "127.0.0.2; calling back 127.0.0.2"),
            std::string::npos);
}

TEST_F(SessionTest, FailedCallBackIsReportedInTheAnnouncementReply) {
  // This connection has to stay open: without a call back it is the only way the answer can reach
  // the client.
  net::Fd first = ConnectRaw(server_->port());
  // Nobody listens on the announced port, so the client hears of it instead of waiting forever.
  SendBytes(first.get(),
            std::string(wire::kEnvelope) + wire::BuildAnnouncement("127.0.0.1", 1, "H"));
  RawReply r = ReadReply(first.get());
  EXPECT_NE(r.data, "accept");
  EXPECT_NE(r.data.find("cannot call back"), std::string::npos) << r.data;
}

TEST_F(SessionTest, ByeIsAnsweredWithEmptyDataAndEndsTheSession) {
  RawSession s(server_->port());
  s.Send(std::string(wire::kEnvelope) + wire::ByeMessage());
  EXPECT_EQ(ReadReplyBytes(s.fd()), "\0\0\x04"s);
  EXPECT_TRUE(s.ClosedByServer());
}

TEST_F(SessionTest, UnknownProcedureAnswersTheErrorForm) {
  RawSession s(server_->port());
  s.Send(Frame("ZZ NO SUCH THING"));
  // Both header segments are empty here too; the error form shows in the byte 0x18 before the
  // text, not in a filled segment.
  EXPECT_EQ(ReadReplyBytes(s.fd()),
            "\0\0\x18"s
            "Remote procedure 'ZZ NO SUCH THING' doesn't exist on the server.\x04");
  EXPECT_EQ(s.Lines("XWB IM HERE"), std::vector<std::string>{"1"});  // the session goes on
}

TEST_F(SessionTest, BeforeSignOnOnlyTheSignOnProceduresRun) {
  RawSession s(server_->port());
  // The parameters are well formed, so it is the missing sign-on that gets refused and not a bad
  // argument.
  std::string context = Encipher("SCMC ZEPA GUI WORKSTATION");
  std::string cvc = Encipher("A") + "^" + Encipher("B") + "^" + Encipher("B");
  struct Case {
    const char* procedure;
    std::vector<wire::Param> params;
  };
  for (const Case& c : std::vector<Case>{{"XUS DIVISION GET", {}},
                                         {"XUS DIVISION SET", {Literal("500")}},
                                         {"XUS GET USER INFO", {}},
                                         {"XUS CVC", {Literal(cvc)}},
                                         {"XWB CREATE CONTEXT", {Literal(context)}}}) {
    RawReply r = s.Call(c.procedure, c.params);
    EXPECT_EQ(r.security,
              "Not signed on. Sign on to the server before calling remote procedure '"s +
                  c.procedure + "'.");
    EXPECT_EQ(r.data, "") << c.procedure;
  }
  // Lines throws on an error or a refusal, so getting through without an exception shows that the
  // procedure ran.
  for (const char* open :
       {"XUS SIGNON SETUP", "XUS INTRO MSG", "XUS AV HELP", "XWB GET BROKER INFO", "XWB IM HERE"})
    EXPECT_NO_THROW(s.Lines(open)) << open;
}

// Each bad frame closes its own session with one log line; another session carries on.
TEST_F(SessionTest, MalformedFramesCloseOnlyTheirSession) {
  std::string good = Frame("XWB IM HERE");
  std::string bad_header = good;
  // Seven characters replace seven, so the frame's length stays right and only the header is
  // wrong.
  bad_header.replace(bad_header.find("XWB;;;;"), 7, "XWQ;;;;");
  std::string unknown_kind = Frame("XWB IM HERE", {Literal("abc")});
  // 004 counts the kind digit and the three letters of abc; changing the digit from 0 to 3 keeps
  // that length true.
  unknown_kind.replace(unknown_kind.find("0040abc"), 7, "0043abc");  // kind 3 does not exist
  struct Case {
    const char* name;
    std::string bytes;
    bool half_close;  // end the connection after the bytes
    const char* logged;
  };
  std::vector<Case> cases = {
      {"lying length", "{XWB}00020"s + good.substr(10), false, "malformed frame"},
      {"wrong envelope", "{XWC}"s + good.substr(5), false, "malformed frame"},
      {"not a number", "{XWB}0004x"s + good.substr(10), false, "malformed frame"},
      {"bad header", bad_header, false, "malformed frame"},
      {"truncated", good.substr(0, good.size() - 4), true, "ended inside a frame"},
      {"length past the end", "{XWB}00099"s + good.substr(10), true, "ended inside a frame"},
      {"unknown parameter kind", unknown_kind, false, "malformed frame: unknown parameter kind"},
      {"a second announcement",
       std::string(wire::kEnvelope) + wire::BuildAnnouncement("127.0.0.1", 5, "H"), false,
       "announcement inside a session"},
  };
  RawSession bystander(server_->port());
  for (const Case& c : cases) {
    // Several cases log the same text, so only the difference shows that this victim added exactly
    // one line.
    size_t before = Count(ReadLog(*server_), c.logged);
    RawSession victim(server_->port());
    victim.Send(c.bytes);
    // A frame that promises more bytes than were sent, such as a length of 99, leaves the server
    // waiting for the rest. Closing only the sending side ends that wait and still lets the client
    // see the server's own close.
    if (c.half_close) shutdown(victim.fd(), SHUT_WR);
    // Waiting for the close first keeps the log from being counted before the server has dealt
    // with the frame.
    EXPECT_TRUE(victim.ClosedByServer()) << c.name;
    EXPECT_EQ(bystander.Lines("XWB IM HERE"), std::vector<std::string>{"1"}) << c.name;
    EXPECT_EQ(Count(ReadLog(*server_), c.logged), before + 1) << c.name;
  }
}

// A first frame that is not a sound announcement closes the connection before any call back;
// a port outside 1 to 65535 is refused, not called.
TEST_F(SessionTest, FirstFrameMustBeASoundAnnouncement) {
  // Built by hand because the port must also be text such as 9x. The frame length covers the
  // version, the five length digits and the body: port 0 gives a body of 25 bytes, so the total is
  // v.size() + 5 + 25.
  auto announcing = [](const std::string& port) {
    std::string body = "TCPconnect^127.0.0.1^" + port + "^H^";
    std::string v = wire::V(wire::kAnnounceVersion);
    return std::string(wire::kEnvelope) + wire::T5(v.size() + 5 + body.size()) + v + wire::L5(body);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"a call", Frame("XWB IM HERE"), "the first frame is not an announcement"},
      {"port 0", announcing("0"), "announcement port malformed"},
      {"port 65536", announcing("65536"), "announcement port malformed"},
      {"port not a number", announcing("9x"), "announcement port malformed"},
  };
  for (const Case& c : cases) {
    size_t before = Count(ReadLog(*server_), c.logged);
    // A RawSession would send a sound announcement first, so the bad frame goes out on a bare
    // connection.
    net::Fd conn = ConnectRaw(server_->port());
    SendBytes(conn.get(), c.bytes);
    EXPECT_TRUE(ClosedByPeer(conn.get())) << c.name;
    EXPECT_EQ(Count(ReadLog(*server_), c.logged), before + 1) << c.name;
  }
  RawSession after(server_->port());
  EXPECT_EQ(after.Lines("XWB IM HERE"), std::vector<std::string>{"1"});
}

TEST(ServerLifetime, RestartKeepsAccountsAndDoesNotSeedAgain) {
  ServerProcess server;
  // A copy and not a reference, so the codes from before the restart are the ones tried after it.
  SeededUser admin = server.user("ZEPA,ADMIN");
  unsigned short port = server.port();
  server.Restart();
  EXPECT_EQ(server.port(), port);
  EXPECT_EQ(server.StandardOutput().find("user "), std::string::npos);
  RawSession s(server.port());
  EXPECT_NE(s.SignOn(admin).at(0), "0");
}

TEST(ServerLifetime, StopsCleanlyOnSigtermWithSessionsOpen) {
  ServerProcess server;
  RawSession s(server.port());
  EXPECT_EQ(server.Kill(SIGTERM), 0);
  EXPECT_TRUE(s.ClosedByServer());
}

TEST(ServerLifetime, BadArgumentsPrintTheUsage) {
  // The first list names its type because the loop cannot deduce one from bare braced lists; the
  // others are then converted to it.
  for (std::vector<std::string> args : {std::vector<std::string>{"--seed", "nope"},
                                        {"--port", "70000"},
                                        {"--lockout-tries"},
                                        {"--no-such-option", "1"}}) {
    try {
      ServerProcess server(args);
      ADD_FAILURE() << args[0] << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("usage: zepa-server --db FILE"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace zepa::test
