#include "client/broker/transport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <set>
#include <unordered_map>

#include <optional>
#include <utility>

#include "client/broker/broker_error.h"
#include "client/broker/broker_ui.h"
#include "client/broker/wire_text.h"

namespace zepa::broker::transport {
namespace {

using Clock = std::chrono::steady_clock;

struct State {
  std::set<int> open;    // connections opened here and not yet closed
  bool limited = false;  // calls are time-limited (not in debug mode)
  bool inCall = false;
  Clock::time_point start;  // of the call in progress
  int timeLimit = 30;       // seconds; 0 or less means a tenth of a second
  bool interrupted = false;
  // The receive time-out now set on each socket (zero: none), so that a read changes it only
  // when its deadline needs another.
  std::unordered_map<int, Clock::duration> receiveTimeouts;
};

State& S() {
  static State state;
  return state;
}

Clock::duration LimitOf(int seconds) {
  return seconds > 0 ? Clock::duration(std::chrono::seconds(seconds))
                     : Clock::duration(std::chrono::milliseconds(100));
}

// Windows Sockets codes of the POSIX errors; others keep their own number.
int WsaCode(int err) {
  switch (err) {
    case EINTR:
      return 10004;
    case EBADF:
      return 10009;
    case EACCES:
      return 10013;
    case EFAULT:
      return 10014;
    case EINVAL:
      return 10022;
    case EMFILE:
      return 10024;
    case EAGAIN:
      return 10035;
    case EINPROGRESS:
      return 10036;
    case EALREADY:
      return 10037;
    case ENOTSOCK:
      return 10038;
    case EDESTADDRREQ:
      return 10039;
    case EMSGSIZE:
      return 10040;
    case EPROTOTYPE:
      return 10041;
    case ENOPROTOOPT:
      return 10042;
    case EPROTONOSUPPORT:
      return 10043;
    case ESOCKTNOSUPPORT:
      return 10044;
    case EOPNOTSUPP:
      return 10045;
    case EPFNOSUPPORT:
      return 10046;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    case ECONNRESET:
    case EPIPE:
      return 10054;
    case ENOBUFS:
    case ENOMEM:
      return 10055;
    case EISCONN:
      return 10056;
    case ENOTCONN:
      return 10057;
    case ESHUTDOWN:
      return 10058;
    case ETOOMANYREFS:
      return 10059;
    case ETIMEDOUT:
      return 10060;
    case ECONNREFUSED:
      return 10061;
    case ELOOP:
      return 10062;
    case ENAMETOOLONG:
      return 10063;
    case EHOSTDOWN:
      return 10064;
    case EHOSTUNREACH:
      return 10065;
    case ENOTEMPTY:
      return 10066;
    case EUSERS:
      return 10068;
    case EDQUOT:
      return 10069;
    case ESTALE:
      return 10070;
    case EREMOTE:
      return 10071;
    default:
      return err;
  }
}

// Windows Sockets codes of the name look-up errors.
int LookupCode(int gai) {
  switch (gai) {
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
    case EAI_NODATA:
      return 11004;
    case EAI_SYSTEM:
      return WsaCode(errno);
    default:
      return 11001;
  }
}

[[noreturn]] void Fail(const char* step) {
  throw NetError(QString::fromLatin1(step), WsaCode(errno));
}

[[noreturn]] void Abandon(const char* step) {
  S().interrupted = true;
  throw NetError(QString::fromLatin1(step), kInterruptedCode);
}

void CloseSocket(int fd) {
  S().receiveTimeouts.erase(fd);
  ::close(fd);
}

class Fd {
 public:
  explicit Fd(int fd = kNoSocket) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) CloseSocket(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, kNoSocket); }

 private:
  int fd_;
};

// Linger on with a zero time-out, so that closing drops the connection at once.
void LingerZero(int fd) {
  linger l{1, 0};
  if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) < 0) Fail("setsockopt (connect)");
}

// Marks the span of one exchange: the call's start time, and the flag that makes its socket
// calls time-limited.
class InCall {
 public:
  InCall() {
    S().inCall = true;
    S().start = Clock::now();
  }
  ~InCall() { S().inCall = false; }
};

std::optional<Clock::time_point> CallDeadline() {
  if (!S().inCall || !S().limited) return std::nullopt;
  return S().start + LimitOf(S().timeLimit);
}

// Waits until fd is ready for events; false when the deadline passed first.
bool WaitReady(int fd, short events, std::optional<Clock::time_point> deadline) {
  for (;;) {
    int timeout = -1;
    if (deadline) {
      auto left = *deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      timeout = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, timeout);
    if (r > 0 || (r < 0 && errno != EINTR)) return true;  // the socket call reports any error
  }
}

// Makes a blocking read on fd return by the time `wait` (zero: no limit) has passed. A time-out
// that is a little longer than needed is kept, so most reads make no extra socket call.
void LimitReceive(int fd, Clock::duration wait) {
  using std::chrono::milliseconds;
  auto [it, added] = S().receiveTimeouts.try_emplace(fd, Clock::duration::zero());
  Clock::duration& set = it->second;
  bool fits =
      wait == Clock::duration::zero()
          ? set == Clock::duration::zero()
          : set != Clock::duration::zero() && set <= wait + milliseconds(10) && set >= wait / 2;
  if (!added && fits) return;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
  if (wait != Clock::duration::zero() && us == 0) us = 1;
  timeval tv{time_t(us / 1000000), suseconds_t(us % 1000000)};
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) < 0) Fail("setsockopt (recv)");
  set = wait;
}

// One blocking read of up to `size` bytes; 0 when the peer closed the connection.
size_t RecvSome(int fd, char* buf, size_t size, std::optional<Clock::time_point> deadline,
                bool& timedOut) {
  timedOut = false;
  for (;;) {
    Clock::duration wait = Clock::duration::zero();
    if (deadline) {
      wait = *deadline - Clock::now();
      if (wait <= Clock::duration::zero()) {
        timedOut = true;
        return 0;
      }
    }
    LimitReceive(fd, wait);
    ssize_t n = ::recv(fd, buf, size, 0);
    if (n >= 0) return size_t(n);
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) Fail("recv");
  }
}

void SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      bytes.remove_prefix(size_t(n));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitReady(fd, POLLOUT, CallDeadline())) Abandon("send");
    } else if (errno != EINTR) {
      Fail("send");
    }
  }
}

struct ReadBuffer {
  char bytes[zepa::wire::kReadChunk];
};

// Skips what is left of an abandoned reply: reads until a chunk ends with 0x04, each read
// allowed a tenth of a second. When nothing more arrives in that time the rest is taken as gone.
void SkipInterrupted(int fd, ReadBuffer& buf) {
  for (;;) {
    bool timedOut;
    auto deadline = Clock::now() + LimitOf(0);
    size_t n = RecvSome(fd, buf.bytes, sizeof buf.bytes, deadline, timedOut);
    if (timedOut) break;
    if (n == 0) throw NetError(QStringLiteral("connection lost"), 0);
    if (buf.bytes[n - 1] == zepa::wire::kEndOfReply) break;
  }
  S().interrupted = false;
}

Reply Exchange(int fd, std::string_view message) {
  InCall call;
  static ReadBuffer buf;
  if (S().interrupted) SkipInterrupted(fd, buf);

  std::string frame;
  frame.reserve(zepa::wire::kEnvelope.size() + message.size());
  frame.append(zepa::wire::kEnvelope).append(message);
  SendAll(fd, frame);

  zepa::wire::ReplyReader reader;
  while (!reader.done()) {
    bool timedOut;
    size_t n = RecvSome(fd, buf.bytes, sizeof buf.bytes, CallDeadline(), timedOut);
    if (timedOut) Abandon("recv");
    if (n == 0) throw NetError(QStringLiteral("connection lost"), 0);
    reader.Feed(std::string_view(buf.bytes, n));
  }
  const std::string& data = reader.data();
  if (!data.empty() && data.front() == zepa::wire::kServerError)
    throw NetError(FromWire(std::string_view(data).substr(1)), kServerErrorCode);
  return Reply{data, reader.security(), reader.application()};
}

std::string LocalHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) < 0) Fail("gethostname (local)");
  // The official name when the name can be looked up; containers often cannot, and the plain
  // name serves the announcement as well.
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  std::string official = name;
  if (::getaddrinfo(name, nullptr, &hints, &found) == 0) {
    if (found && found->ai_canonname && *found->ai_canonname) official = found->ai_canonname;
    ::freeaddrinfo(found);
  }
  return official;
}

// The server's IPv4 address: a dotted address as it is, else the first address of the name.
// Returns 0, or the look-up's error code.
int Resolve(const QString& server, int port, sockaddr_in& addr) {
  addr = sockaddr_in{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  QByteArray host = server.toLatin1();
  if (::inet_pton(AF_INET, host.constData(), &addr.sin_addr) == 1) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(host.constData(), nullptr, &hints, &found);
  if (rc != 0) return LookupCode(rc);
  addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return 0;
}

void ConnectTo(int fd, const sockaddr_in& addr) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return;
  if (errno != EINTR) Fail("connect");
  // Interrupted by a signal: the connection goes on; wait for its outcome.
  WaitReady(fd, POLLOUT, std::nullopt);
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) < 0) Fail("connect");
  if (err) {
    errno = err;
    Fail("connect");
  }
}

sockaddr_in LocalAddress(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) < 0) Fail("getsockname");
  return addr;
}

// Accepts the server's connection back. Only a connection from the server's own address is
// taken; any other is dropped and the wait goes on.
int AcceptServer(int listener, in_addr server) {
  for (;;) {
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &len);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      Fail("accept");
    }
    if (peer.sin_addr.s_addr == server.s_addr) return fd;
    Fd stranger(fd);
    LingerZero(fd);
  }
}

}  // namespace

int Open(bool debug, const QString& server, int port, int timeLimit) {
  State& s = S();
  s.interrupted = false;
  s.timeLimit = timeLimit;
  std::optional<BusyCursor> cursor(std::in_place);
  s.limited = !debug;

  std::string host = LocalHostName();
  sockaddr_in serverAddr;
  int lookupError = Resolve(server, port, serverAddr);

  Fd first(::socket(AF_INET, SOCK_STREAM, 0));
  if (first.get() < 0) Fail("socket");
  if (lookupError) throw NetError(QStringLiteral("connect"), lookupError);
  ConnectTo(first.get(), serverAddr);
  sockaddr_in local = LocalAddress(first.get());

  Fd listener(::socket(AF_INET, SOCK_STREAM, 0));
  if (listener.get() < 0) Fail("socket (listening)");
  sockaddr_in any = local;
  any.sin_port = 0;
  if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) Fail("bind");
  unsigned listenPort = ntohs(LocalAddress(listener.get()).sin_port);
  if (::listen(listener.get(), 1) < 0) Fail("listen");

  char dotted[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &local.sin_addr, dotted, sizeof dotted);
  if (debug) {
    cursor.reset();
    ShowMessage(QStringLiteral("Start M job D EN^XWBTCP\r\nAddr = ") + QLatin1String(dotted) +
                QStringLiteral("\r\nPort = ") + QString::number(listenPort));
  }

  Reply answer = Exchange(first.get(), zepa::wire::BuildAnnouncement(dotted, listenPort, host));
  LingerZero(first.get());
  CloseSocket(first.release());
  if (answer.data == "accept") {
    Fd conn(AcceptServer(listener.get(), serverAddr.sin_addr));
    LingerZero(listener.get());
    s.open.insert(conn.get());
    return conn.release();
  }
  // The server gave up on this connection; fail now rather than on the first call.
  if (answer.data == "(connection lost)") throw NetError(QStringLiteral("connection lost"), 0);
  throw NetError(QStringLiteral("NetCall"), kServerErrorCode);
}

Reply Call(int socket, std::string_view procedure, std::string_view version,
           const std::vector<zepa::wire::Param>& params, int timeLimit) {
  std::string message;
  try {
    message = zepa::wire::BuildCall(procedure, version, params);
  } catch (const zepa::wire::LimitError& e) {
    throw NetError(QString::fromUtf8(e.what()), kMessageSizeCode);
  }
  S().timeLimit = timeLimit;
  BusyCursor cursor(procedure != "XWB IM HERE");
  return Exchange(socket, message);
}

Reply SendRaw(int socket, std::string_view message) {
  return Exchange(socket, message);
}

void Close(int socket) {
  State& s = S();
  if (!s.open.erase(socket)) return;
  BusyCursor cursor;
  Fd owned(socket);
  Exchange(socket, zepa::wire::ByeMessage());
  LingerZero(socket);
}

void StopQuietly(int socket) noexcept {
  try {
    Close(socket);
  } catch (const EBrokerError&) {
  }
}

bool Interrupted() {
  return S().interrupted;
}

}  // namespace zepa::broker::transport
