// The transport against a peer that misbehaves on purpose: every fault must end in an
// EBrokerError with the right function text within the time limit, never in a hang.
#include <gtest/gtest.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <variant>

#include "client/broker/broker_error.h"
#include "client/broker/host_names.h"
#include "client/broker/transport.h"
#include "common/wire.h"
#include "tests/client/broker/fault_peer.h"

namespace transport = zepa::broker::transport;
namespace names = zepa::broker::names;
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
      {"first part late, the rest never",
       [](auto& l) {
         std::this_thread::sleep_for(600ms);  // well inside the limit: the call still ends on time
         l.Send(std::string("\0\0late", 6));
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

// The procedure name of a call frame, which the peers below answer with.
std::string ProcedureOf(const std::string& frame) {
  zepa::wire::FrameResult parsed = zepa::wire::ParseFrame(frame);
  auto* call = std::get_if<zepa::wire::Call>(&parsed.message);
  return call ? call->procedure : std::string();
}

// Answers every call that follows with its procedure name.
void AnswerByName(FaultPeer::Link& l) {
  for (std::string f; !(f = l.ReadFrame()).empty();) l.Send(Data(ProcedureOf(f)));
}

// Call A is abandoned (limit 0: a tenth of a second); then the peer, told so, does what `late`
// says with A's reply, and call B follows. B is given its own reply or fails as a lost
// connection, never A's reply nor two replies run together.
TEST(TransportFaults, ACallIsOnlyEverGivenItsOwnReply) {
  struct Case {
    const char* name;
    bool beginsAtOnce;  // the first part of A's reply comes before A is abandoned
    std::function<void(FaultPeer::Link&)> late;
    const char* b;  // B's reply, or nothing when B fails as a lost connection
  } cases[] = {
      {"late reply", false, [](auto& l) { l.Send(Data("A")); }, "B"},
      {"reply cut by the time limit", true, [](auto& l) { l.Send("A ends\x04"); }, "B"},
      {"both replies held until B, then sent in one segment", false,
       [](auto& l) {
         std::string b = l.ReadFrame();  // never comes: the client does not send on it
         l.Send(Data("A") + Data(ProcedureOf(b)));
       },
       nullptr},
      {"late reply and one no call asked for", false,
       [](auto& l) { l.Send(Data("A") + Data("stray")); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::promise<void> abandoned;
    FaultPeer peer([&](FaultPeer::Link& l) {
      l.ReadFrame();
      if (c.beginsAtOnce) l.Send(std::string("\0\0A begins, ", 12));
      if (abandoned.get_future().wait_for(10s) != std::future_status::ready) return;
      c.late(l);
      AnswerByName(l);
    });
    int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
    EXPECT_THROW(transport::Call(socket, "A", "0", {}, 0), EBrokerError);
    EXPECT_TRUE(transport::ReplyOwed(socket));
    abandoned.set_value();
    auto start = Clock::now();
    if (c.b) {
      EXPECT_EQ(transport::Call(socket, "B", "0", {}, kLimit).data, c.b);
      EXPECT_EQ(transport::Call(socket, "C", "0", {}, kLimit).data, "C");
    } else {
      for (const char* call : {"B", "C"}) {
        try {
          transport::Call(socket, call, "0", {}, kLimit);
          ADD_FAILURE() << call << " was answered";
        } catch (const EBrokerError& e) {
          EXPECT_EQ(e.FunctionText(), "connection lost") << call;
        }
      }
      EXPECT_LT(Clock::now() - start, 1500ms);  // within B's own time limit
    }
    EXPECT_FALSE(transport::ReplyOwed(socket));
    transport::StopQuietly(socket);
  }
}

// The reply owed on one connection is read on that connection, whatever is called elsewhere in
// between.
TEST(TransportFaults, AnAbandonedReplyStaysWithItsConnection) {
  std::promise<void> abandoned;
  FaultPeer slow([&](FaultPeer::Link& l) {
    l.ReadFrame();
    if (abandoned.get_future().wait_for(10s) != std::future_status::ready) return;
    l.Send(Data("A"));
    AnswerByName(l);
  });
  FaultPeer other([](FaultPeer::Link& l) { AnswerByName(l); });
  int first = transport::Open(false, "127.0.0.1", slow.port(), kLimit);
  int second = transport::Open(false, "127.0.0.1", other.port(), kLimit);
  EXPECT_THROW(transport::Call(first, "A", "0", {}, 0), EBrokerError);
  EXPECT_EQ(transport::Call(second, "B", "0", {}, kLimit).data, "B");
  EXPECT_FALSE(transport::ReplyOwed(second));
  EXPECT_TRUE(transport::ReplyOwed(first));
  abandoned.set_value();
  EXPECT_EQ(transport::Call(first, "C", "0", {}, kLimit).data, "C");
  transport::StopQuietly(first);
  transport::StopQuietly(second);
}

// A peer that reads nothing: the send waits for room until the time limit. The message went in
// part, so the connection is out of step and the next call fails as a lost connection.
TEST(TransportFaults, SendThatFindsNoRoomIsAbandonedAtTheTimeLimit) {
  // The peer's window and the client's buffer, both made small, hold far less than one call.
  int small = 4096;
  std::promise<void> shrunk, done;
  FaultPeer peer([&](FaultPeer::Link& l) {
    int least = 1;
    ::setsockopt(l.fd(), SOL_SOCKET, SO_RCVBUF, &least, sizeof least);
    shrunk.set_value();
    done.get_future().wait_for(10s);
  });
  int socket = transport::Open(false, "127.0.0.1", peer.port(), kLimit);
  ASSERT_EQ(::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  ASSERT_EQ(shrunk.get_future().wait_for(10s), std::future_status::ready);
  std::vector<zepa::wire::Param> params(1);
  params[0].kind = zepa::wire::Kind::List;
  for (int i = 0; i < 95; ++i)
    params[0].list.emplace_back(std::to_string(i), std::string(990, 'v'));
  auto start = Clock::now();
  try {
    transport::Call(socket, "BIG", "0", params, kLimit);
    ADD_FAILURE() << "sent";
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.FunctionText(), "send");
    EXPECT_EQ(e.ErrorCode(), 10004);
  }
  auto took = Clock::now() - start;
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 1500ms);
  EXPECT_FALSE(transport::ReplyOwed(socket));
  try {
    transport::Call(socket, "NEXT", "0", {}, kLimit);
    ADD_FAILURE() << "sent on a connection out of step";
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.FunctionText(), "connection lost");
  }
  transport::StopQuietly(socket);
  done.set_value();
}

TEST(TransportFaults, NewConnectionAfterATimedOutCallWorks) {
  CallFails([](auto& l) { l.Hold(); });
  FaultPeer good([](FaultPeer::Link& l) {
    l.ReadFrame();
    l.Send(Data("fine"));
  });
  int socket = transport::Open(false, "127.0.0.1", good.port(), kLimit);
  EXPECT_FALSE(transport::ReplyOwed(socket));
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

// A server that calls back from another of its addresses is not taken, and the wait for the
// right one ends at the time limit with an error that says what happened.
TEST(TransportOpen, ACallBackFromAnotherAddressFailsAtTheTimeLimit) {
  FaultPeer peer([](auto&) {}, "accept", "127.0.0.2");
  auto start = Clock::now();
  try {
    transport::Open(false, "127.0.0.1", peer.port(), kLimit);
    ADD_FAILURE() << "opened";
  } catch (const EBrokerError& e) {
    EXPECT_EQ(e.FunctionText(), "accept (127.0.0.2 connected back, not the server 127.0.0.1)");
    EXPECT_EQ(e.ErrorCode(), 10060);
  }
  EXPECT_LT(Clock::now() - start, 1500ms);
}

// Puts a resolver in place for one test and the system's back afterwards.
class ResolverScope {
 public:
  explicit ResolverScope(names::Resolver r) { names::Install(std::move(r)); }
  ~ResolverScope() { names::Install(names::SystemResolver()); }
};

TEST(TransportOpen, SocketErrorsCarryWindowsSocketsCodes) {
  int closedPort;
  {
    FaultPeer peer([](auto&) {});
    closedPort = peer.port();
  }
  struct Case {
    QString server;
    int lookupError;  // what the resolver answers for a name
    int code;
    const char* text;
  } cases[] = {
      {"127.0.0.1", 0, 10061, "WSAECONNREFUSED"},
      {"no-such-host", EAI_NONAME, 11001, "WSAHOST_NOT_FOUND"},
      {"resolver-down", EAI_AGAIN, 11002, "WSATRY_AGAIN"},
      {"resolver-broken", EAI_FAIL, 11003, "WSANO_RECOVERY"},
      {"no-address", EAI_NODATA, 11004, "WSANO_DATA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResolverScope resolver({[&](const std::string&, in_addr&) { return c.lookupError; },
                            [](const std::string&) { return std::nullopt; }});
    try {
      transport::Open(false, c.server, closedPort, kLimit);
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

// The local host's official name is looked up once, beside the connections: a resolver that
// does not answer holds up none of them, which announce the plain name until it has answered.
TEST(TransportOpen, TheLocalHostNameNeverWaitsForTheResolver) {
  char plain[256] = {};
  ASSERT_EQ(::gethostname(plain, sizeof plain - 1), 0);
  std::promise<std::string> answer;
  std::shared_future<std::string> answered = answer.get_future().share();
  std::atomic<int> lookups{0};
  ResolverScope resolver({names::SystemResolver().address, [&, answered](const std::string& name) {
                            ++lookups;
                            EXPECT_EQ(name, plain);
                            // Slower than any test: an Open that waited would announce the official
                            // name.
                            if (answered.wait_for(30s) != std::future_status::ready)
                              return std::string(name);
                            return answered.get();
                          }});
  auto announced = [] {
    FaultPeer peer([](FaultPeer::Link& l) {
      if (!l.ReadFrame().empty()) l.Send(Data(""));  // the farewell
    });
    transport::StopQuietly(transport::Open(false, "127.0.0.1", peer.port(), kLimit));
    return peer.announcedHost();
  };
  EXPECT_EQ(announced(), plain);
  EXPECT_EQ(announced(), plain);
  answer.set_value("ws01.example");
  for (int i = 0; i < 5000 && names::LocalHostName(plain) != "ws01.example"; ++i)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(announced(), "ws01.example");
  EXPECT_EQ(lookups, 1);
}

}  // namespace
