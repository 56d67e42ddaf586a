// The transport against a peer that misbehaves on purpose: every fault must end in an
// EBrokerError with the right function text within the time limit, never in a hang.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <thread>
#include <variant>

#include "client/broker/broker_error.h"
#include "client/broker/transport.h"
#include "common/wire.h"
#include "tests/client/broker/fault_peer.h"

namespace transport = zepa::broker::transport;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int kLimit = 1;  // seconds; the broker itself never goes below 30

std::string Data(const std::string& text) {
  return zepa::wire::BuildReply(text);
}

// Runs one call on a fresh connection to a peer that answers it with `script`.
EBrokerError CallFails(FaultPeer::Script script, int limit = kLimit,
                       Clock::duration* took = nullptr) {
  auto peer = std::make_unique<FaultPeer>([&](FaultPeer::Link& link) {
    link.ReadFrame();
    script(link);
  });
  int socket = transport::Open(false, "127.0.0.1", peer->port(), limit);
  auto start = Clock::now();
  std::optional<EBrokerError> error;
  try {
    transport::Call(socket, "XWB IM HERE", "1.106", {}, limit);
  } catch (const EBrokerError& e) {
    error = e;
  }
  if (took) *took = Clock::now() - start;
  peer.reset();  // the peer closes first, so the farewell does not wait for it
  transport::StopQuietly(socket);
  if (!error) throw std::runtime_error("the call did not fail");
  return *error;
}

struct Fault {
  const char* name;
  FaultPeer::Script script;
  const char* functionText;
  int code;
  bool interrupted;
};

TEST(TransportFaults, EachFaultEndsInItsErrorWithinTheTimeLimit) {
  const Fault faults[] = {
      {"stops answering mid-reply",
       [](auto& l) {
         l.Send(std::string("\0\0half a reply", 14));
         l.Hold();
       },
       "recv", 10004, true},
      {"header length past the data",
       [](auto& l) {
         l.Send("\x20short\x04");
         l.Hold();
       },
       "recv", 10004, true},
      {"end byte never sent, then closed", [](auto& l) { l.Send(std::string("\0\0no end", 8)); },
       "connection lost", 0, false},
      {"empty reply: closed at once", [](auto&) {}, "connection lost", 0, false},
      {"connection reset", [](auto& l) { l.Reset(); }, "recv", 10054, false},
      {"server error", [](auto& l) { l.Send(zepa::wire::BuildErrorReply("M ERROR=boom")); },
       "M ERROR=boom", 20002, false},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    Clock::duration took;
    EBrokerError e = CallFails(f.script, kLimit, &took);
    EXPECT_EQ(e.FunctionText(), f.functionText);
    EXPECT_EQ(e.ErrorCode(), f.code);
    EXPECT_EQ(e.CodeText(), zepa::broker::CodeText(f.code));
    EXPECT_LT(took, 1500ms);
    if (f.interrupted) {
      EXPECT_GE(took, 900ms);
    }
  }
}

TEST(TransportFaults, TimeLimitOfZeroIsATenthOfASecond) {
  Clock::duration took;
  EBrokerError e = CallFails([](auto& l) { l.Hold(); }, 0, &took);
  EXPECT_EQ(e.ErrorCode(), 10004);
  EXPECT_GE(took, 90ms);
  EXPECT_LT(took, 500ms);
}

TEST(TransportFaults, AbandonedReplyIsSkippedBeforeTheNextCall) {
  FaultPeer peer([](FaultPeer::Link& l) {
    l.ReadFrame();
    l.Send(std::string("\0\0old begins", 12));
    std::this_thread::sleep_for(1500ms);  // past the client's time limit
    l.Send("old ends\x04");
    if (!l.ReadFrame().empty()) l.Send(Data("new"));
  });
  int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
  EXPECT_THROW(transport::Call(socket, "A", "0", {}, kLimit), EBrokerError);
  EXPECT_TRUE(transport::Interrupted());
  pollfd p{socket, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);  // the rest of the old reply has arrived
  EXPECT_EQ(transport::Call(socket, "B", "0", {}, kLimit).data, "new");
  EXPECT_FALSE(transport::Interrupted());
  transport::StopQuietly(socket);
}

TEST(TransportFaults, NewConnectionAfterATimedOutCallWorks) {
  CallFails([](auto& l) { l.Hold(); });
  EXPECT_TRUE(transport::Interrupted());
  FaultPeer good([](FaultPeer::Link& l) {
    l.ReadFrame();
    l.Send(Data("fine"));
  });
  int socket = transport::Open(false, "127.0.0.1", good.port(), kLimit);
  EXPECT_FALSE(transport::Interrupted());
  EXPECT_EQ(transport::Call(socket, "XWB IM HERE", "1.106", {}, kLimit).data, "fine");
  transport::StopQuietly(socket);
}

TEST(Transport, ReplyIsJoinedAcrossChunksAndHeadersAreKept) {
  FaultPeer peer([](FaultPeer::Link& l) {
    l.ReadFrame();
    l.Send(std::string("\x03sec\x02"
                       "ap",
                       7) +
           "first half,");
    std::this_thread::sleep_for(100ms);
    l.Send("second\x04");
  });
  int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
  transport::Reply r = transport::Call(socket, "X", "0", {}, kLimit);
  EXPECT_EQ(r.data, "first half,second");
  EXPECT_EQ(r.security, "sec");
  EXPECT_EQ(r.application, "ap");
  transport::StopQuietly(socket);
}

TEST(Transport, OverLongParameterIsRefusedBeforeAnythingIsSent) {
  FaultPeer peer([](FaultPeer::Link& l) {
    std::string frame = l.ReadFrame();  // the first frame that arrives
    auto parsed = zepa::wire::ParseFrame(frame);
    auto call = std::get_if<zepa::wire::Call>(&parsed.message);
    l.Send(Data(call ? call->procedure : "?"));
  });
  int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
  std::vector<zepa::wire::Param> params(1);
  params[0].kind = zepa::wire::Kind::Literal;
  params[0].value.assign(999, 'x');  // with its kind digit one past the limit
  try {
    transport::Call(socket, "TOO LONG", "0", params, kLimit);
    ADD_FAILURE() << "no error";
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.ErrorCode(), 10040);
    EXPECT_NE(e.FunctionText().indexOf("Param[0]"), -1) << e.FunctionText().toStdString();
  }
  EXPECT_EQ(transport::Call(socket, "NEXT", "0", {}, kLimit).data, "NEXT");
  transport::StopQuietly(socket);
}

TEST(Transport, CloseSaysGoodbyeOnce) {
  std::atomic<int> byes{0};
  auto peer = std::make_unique<FaultPeer>([&](FaultPeer::Link& l) {
    for (std::string f; !(f = l.ReadFrame()).empty();) {
      if (std::holds_alternative<zepa::wire::Bye>(zepa::wire::ParseFrame(f).message)) ++byes;
      l.Send(Data("#BYE#"));
    }
  });
  int socket = transport::Open(false, "127.0.0.1", peer->port(), kLimit);
  transport::Close(socket);
  transport::Close(socket);  // already closed: nothing is sent
  transport::StopQuietly(socket);
  peer.reset();  // its script ends when the client has closed
  EXPECT_EQ(byes, 1);
}

TEST(Transport, OnlyTheServersAddressMayConnectBack) {
  FaultPeer peer(
      [](FaultPeer::Link& l) {
        l.ReadFrame();
        l.Send(Data("from the server"));
      },
      "accept", "127.0.0.1", "127.0.0.2");
  int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
  EXPECT_EQ(transport::Call(socket, "X", "0", {}, kLimit).data, "from the server");
  transport::StopQuietly(socket);
}

struct OpenFault {
  const char* name;
  std::string answer;
  const char* functionText;
  int code;
};

TEST(TransportOpen, AnnouncementAnswersOtherThanAcceptFail) {
  const OpenFault faults[] = {
      {"refused", "nope", "NetCall", 20002},
      {"connection lost", "(connection lost)", "connection lost", 0},
  };
  for (const OpenFault& f : faults) {
    SCOPED_TRACE(f.name);
    FaultPeer peer([](auto&) {}, f.answer);
    try {
      transport::Open(false, "127.0.0.1", peer.port(), kLimit);
      ADD_FAILURE() << "opened";
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.FunctionText(), f.functionText);
      EXPECT_EQ(e.ErrorCode(), f.code);
    }
  }
}

TEST(TransportOpen, SocketErrorsCarryWindowsSocketsCodes) {
  int closedPort;
  {
    FaultPeer peer([](auto&) {});
    closedPort = peer.port();
  }
  struct Case {
    QString server;
    int port;
    int code;
    const char* text;
  } cases[] = {
      {"127.0.0.1", closedPort, 10061, "WSAECONNREFUSED"},
      {"no-such-host.invalid", 9200, 11001, "WSAHOST_NOT_FOUND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      transport::Open(false, c.server, c.port, kLimit);
      ADD_FAILURE() << "opened";
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.FunctionText(), "connect");
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.CodeText(), c.text);
      EXPECT_EQ(e.Message(),
                QString("Error encountered.\r\nFunction was: connect\r\nError was: ") + c.text);
    }
  }
}

}  // namespace
