// The broker's costs, each against a baseline of the same run:
//  - round trips of "XWB IM HERE" through TRPCBroker against zepa-server on loopback, over
//    round trips of a raw blocking TCP echo of the same message and reply sizes; they run in
//    interleaved rounds so that both see the same load, and the last line is the median of the
//    rounds' ratios (broker rate over echo rate). The whole bench runs on one CPU, the server and
//    the echo included, so that both rates are taken under the same placement (split across
//    CPUs a round trip mostly measures the wake-up of the other CPU). The same frames written raw
//    to zepa-server on a connection of their own show how much of the difference is the server's;
//  - building a call with a 5,000-entry list parameter, per MB of message;
//  - reading replies of 1 MB and 4 MB into result lines, per MB (equal figures: a linear reader).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "client/broker/broker.h"
#include "client/broker/transport.h"
#include "client/broker/wire_text.h"
#include "common/wire.h"
#include "tests/client/broker/fault_peer.h"
#include "tests/support/server_process.h"

namespace {

using zepa::bench::Clock;
using zepa::bench::Timed;
constexpr int kRoundTrips = 20000;
constexpr int kRounds = 20;

void ReadExactly(int fd, char* buf, size_t n) {
  for (size_t got = 0; got < n;) {
    ssize_t r = ::recv(fd, buf + got, n - got, 0);
    if (r <= 0) throw std::runtime_error("echo peer went away");
    got += size_t(r);
  }
}

void SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    ssize_t r = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (r <= 0) throw std::runtime_error("echo send failed");
    sent += size_t(r);
  }
}

// A blocking loopback exchange on one connection: each request of `request` bytes is answered
// with `reply` bytes by a process of its own, as zepa-server is.
class Echo {
 public:
  Echo(std::string request, std::string reply)
      : request_(std::move(request)), reply_(std::move(reply)), buf_(reply_.size(), '\0') {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    child_ = ::fork();
    if (child_ == 0) {
      int fd = ::accept(listener, nullptr, nullptr);
      std::string buf(request_.size(), '\0');
      try {
        for (;;) {
          ReadExactly(fd, buf.data(), buf.size());
          SendAll(fd, reply_);
        }
      } catch (const std::exception&) {
      }
      ::_exit(0);
    }
    ::close(listener);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (child_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
      throw std::runtime_error("echo cannot start");
  }
  ~Echo() {
    ::close(fd_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  void RoundTrip() { RawRoundTrip(fd_, request_, buf_); }
  static void RawRoundTrip(int fd, const std::string& request, std::string& reply) {
    SendAll(fd, request);
    ReadExactly(fd, reply.data(), reply.size());
  }

 private:
  std::string request_, reply_, buf_;
  pid_t child_ = -1;
  int fd_ = -1;
};

void SignOn(TRPCBroker& broker, const zepa::test::ServerProcess& server) {
  const auto& admin = server.user("ZEPA,ADMIN");
  broker.setServer("127.0.0.1");
  broker.setListenerPort(server.port());
  broker.setKernelLogIn(false);
  broker.setPresetCodes(QString::fromStdString(admin.access + ";" + admin.verify));
  broker.setConnected(true);
  broker.setRpcVersion("1.106");
  broker.setRemoteProcedure("XWB IM HERE");
}

// Runs the process, and the processes and threads it starts from now on, on the CPU it is on.
int PinToOneCpu() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    throw std::runtime_error("cannot read the CPUs allowed");
  int cpu = ::sched_getcpu();
  for (int c = 0; cpu < 0 || !CPU_ISSET(cpu, &allowed); ++c) cpu = c;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (::sched_setaffinity(0, sizeof one, &one) != 0) throw std::runtime_error("cannot pin");
  return cpu;
}

// `n` keep-alive round trips through the broker, whose procedure is set before, as the echo
// prepares its bytes once.
void ImHere(TRPCBroker& broker, int n) {
  static const QStringList one{QStringLiteral("1")};
  for (int i = 0; i < n; ++i) {
    broker.Call();
    if (broker.Results() != one) throw std::runtime_error("unexpected keep-alive answer");
  }
}

// Seconds per MB of building a call whose one list parameter holds 5,000 entries.
double BuildCostPerMB(size_t& bytes) {
  TParams params;
  const int rounds = 50;
  double took = 0;
  for (int r = 0; r < rounds; ++r) {
    params.Clear();
    params[0].setKind(TParamType::list);
    for (int i = 1; i <= 5000; ++i)
      params[0].Mult().setItem(QString::number(i), QStringLiteral("v%1").arg(i, 7, 10, QChar('0')));
    took +=
        Timed([&] { bytes = zepa::wire::BuildCall("SC BULK", "0", params.WireParams()).size(); });
  }
  return took / rounds / (double(bytes) / 1e6);
}

// Seconds per MB of reading a reply of about `size` bytes (lines of 80 characters) into result
// lines, the best of several.
double ReadCostPerMB(size_t size) {
  std::string data;
  data.reserve(size);
  while (data.size() + 82 <= size) data.append(80, 'r').append("\r\n");
  const std::string reply = zepa::wire::BuildReply(data);
  const int rounds = 20;
  FaultPeer peer([&](FaultPeer::Link& link) {
    for (int r = 0; r < rounds; ++r) {
      if (link.ReadFrame().empty()) return;
      link.Send(reply);
    }
  });
  namespace transport = zepa::broker::transport;
  int socket = transport::Open(false, "127.0.0.1", peer.port(), 60);
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    QStringList lines;
    best = std::min(
        best, Timed([&] {
          lines = zepa::broker::ReplyLines(transport::Call(socket, "BIG", "0", {}, 60).data);
        }));
    if (size_t(lines.size()) != data.size() / 82) throw std::runtime_error("reply lines lost");
  }
  transport::StopQuietly(socket);
  return best / (double(reply.size()) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  int cpu;
  try {
    cpu = PinToOneCpu();  // first, so that every thread and child after it inherits it
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_broker: %s\n", e.what());
    return 1;
  }
  QCoreApplication app(argc, argv);
  QTemporaryDir settings;
  qputenv("ZEPA_SETTINGS_DIR", settings.path().toUtf8());
  try {
    // On one CPU, shared with whatever else the machine runs, the seeding may take a while.
    zepa::test::ServerProcess server({}, std::chrono::seconds(300));
    TRPCBroker broker;
    SignOn(broker, server);
    const std::string request =
        std::string(zepa::wire::kEnvelope) + zepa::wire::BuildCall("XWB IM HERE", "1.106", {});
    const std::string reply = zepa::wire::BuildReply("1");
    Echo echo(request, reply);
    namespace transport = zepa::broker::transport;
    int raw = transport::Open(false, "127.0.0.1", server.port(), 60);
    std::string rawReply(reply.size(), '\0');
    ImHere(broker, 500);  // warm up
    for (int i = 0; i < 500; ++i) {
      Echo::RawRoundTrip(raw, request, rawReply);
      echo.RoundTrip();
    }
    const int per = kRoundTrips / kRounds;
    double brokerTotal = 0, rawTotal = 0, echoTotal = 0;
    std::vector<double> ratios;
    for (int r = 0; r < kRounds; ++r) {
      double b = Timed([&] { ImHere(broker, per); });
      rawTotal += Timed([&] {
        for (int i = 0; i < per; ++i) Echo::RawRoundTrip(raw, request, rawReply);
      });
      double e = Timed([&] {
        for (int i = 0; i < per; ++i) echo.RoundTrip();
      });
      brokerTotal += b;
      echoTotal += e;
      ratios.push_back(e / b);
    }
    transport::StopQuietly(raw);
    std::sort(ratios.begin(), ratios.end());
    std::printf("all on CPU %d\n", cpu);
    std::printf("broker: %d round trips of XWB IM HERE in %.3f s, %.0f per second\n", kRoundTrips,
                brokerTotal, kRoundTrips / brokerTotal);
    std::printf("raw frames to zepa-server: %d round trips in %.3f s, %.0f per second\n",
                kRoundTrips, rawTotal, kRoundTrips / rawTotal);
    std::printf("echo:   %d round trips of %zu and %zu bytes in %.3f s, %.0f per second\n",
                kRoundTrips, request.size(), reply.size(), echoTotal, kRoundTrips / echoTotal);

    size_t bytes = 0;
    double build = BuildCostPerMB(bytes);
    std::printf("build a call with a 5,000-entry list (%zu bytes): %.2f ms per MB\n", bytes,
                build * 1e3);
    double read1 = ReadCostPerMB(1u << 20), read4 = ReadCostPerMB(4u << 20);
    std::printf("read a 1 MB reply into lines: %.2f ms per MB\n", read1 * 1e3);
    std::printf("read a 4 MB reply into lines: %.2f ms per MB (%.2f times the 1 MB figure)\n",
                read4 * 1e3, read4 / read1);
    std::printf("ratio: %.2f\n", ratios[ratios.size() / 2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_broker: %s\n", e.what());
    return 1;
  }
  return 0;
}
