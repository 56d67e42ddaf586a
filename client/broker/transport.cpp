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
#include <optional>
#include <unordered_map>
#include <utility>

#include "client/broker/broker_error.h"
#include "client/broker/broker_ui.h"
#include "client/broker/host_names.h"
#include "client/broker/wire_text.h"

namespace zepa::broker::transport {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// What this layer knows of one socket it made.
struct Link {
  bool open = false;  // returned by Open and not closed since
  // The receive time-out now set on the socket (zero: none), so that a read changes it only when
  // its deadline needs another.
  Clock::duration receiveTimeout = Clock::duration::zero();
  // The reply to an abandoned call, as far as it has come. It is read to its end before anything
  // more is sent, so that a call is only ever given its own reply.
  std::optional<zepa::wire::ReplyReader> owed;
  // Out of step with the server (a message sent in part, bytes that answer no call, the peer
  // gone): nothing more goes on it.
  bool broken = false;
};

struct State {
  std::unordered_map<int, Link> links;  // the sockets this layer made and has not closed
  bool limited = false;                 // calls are time-limited (not in debug mode)
  int timeLimit = 30;                   // seconds; 0 or less means a tenth of a second
  std::string frame;                    // the message being sent; its buffer is reused
};

// Each thread has its own: the client calls from its GUI thread only, a tool such as the
// sign-on proxy from many threads at once, each with its own connections and time limit.
thread_local State state;

State& S() {
  return state;
}

Link& LinkOf(int fd) {
  return S().links[fd];
}

Clock::duration LimitOf(int seconds) {
  return seconds > 0 ? Clock::duration(std::chrono::seconds(seconds))
                     : Clock::duration(std::chrono::milliseconds(100));
}

// The deadline of an exchange that starts now; none in debug mode.
Deadline CallDeadline() {
  if (!S().limited) return std::nullopt;
  return Clock::now() + LimitOf(S().timeLimit);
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
  throw NetError(QString::fromLatin1(step), kInterruptedCode);
}

[[noreturn]] void Lost() {
  throw NetError(QStringLiteral("connection lost"), 0);
}

// Takes a connection out of step out of use: nothing more is read or sent on it, and the server
// hears at once that it is over. The socket itself stays until Close, so its number is not reused
// while a broker still holds it.
void Break(int fd, Link& link) {
  link.broken = true;
  ::shutdown(fd, SHUT_RDWR);
}

void CloseSocket(int fd) {
  S().links.erase(fd);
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

// Waits until fd is ready for events; false when the deadline passed first.
bool WaitReady(int fd, short events, Deadline deadline) {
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
// already set is kept when it is no longer than the wait and not much shorter (a read that ends
// early only reads again), so most reads make no extra socket call and none outlasts its
// deadline.
void LimitReceive(int fd, Link& link, Clock::duration wait) {
  constexpr auto zero = Clock::duration::zero();
  Clock::duration& set = link.receiveTimeout;
  bool fits = wait == zero ? set == zero : set != zero && set <= wait && set >= wait / 2;
  if (fits) return;
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(wait).count();
  if (wait != zero && us == 0) us = 1;
  timeval tv{time_t(us / 1000000), suseconds_t(us % 1000000)};
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) < 0) Fail("setsockopt (recv)");
  set = std::chrono::microseconds(us);
}

// One blocking read of up to `size` bytes; 0 when the peer closed the connection.
size_t RecvSome(int fd, Link& link, char* buf, size_t size, Deadline deadline, bool& timedOut) {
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
    LimitReceive(fd, link, wait);
    ssize_t n = ::recv(fd, buf, size, 0);
    if (n >= 0) return size_t(n);
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      link.broken = true;
      Fail("recv");
    }
  }
}

void SendAll(int fd, Link& link, std::string_view bytes, Deadline deadline) {
  const size_t total = bytes.size();
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
      bytes.remove_prefix(size_t(n));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (WaitReady(fd, POLLOUT, deadline)) continue;
      // The server would wait for the rest of a message cut short and read the next as its end.
      if (bytes.size() < total) Break(fd, link);
      Abandon("send");
    } else if (errno != EINTR) {
      link.broken = true;
      Fail("send");
    }
  }
}

struct ReadBuffer {
  char bytes[zepa::wire::kReadChunk];
};

// Feeds the reply's reader from the socket until the reply has ended; false when the deadline
// passed first. Bytes after the end of the reply answer no call, so the connection is out of step
// and is broken off after this reply.
bool ReadReply(int fd, Link& link, zepa::wire::ReplyReader& reader, Deadline deadline) {
  thread_local ReadBuffer buf;
  while (!reader.done()) {
    bool timedOut;
    size_t n = RecvSome(fd, link, buf.bytes, sizeof buf.bytes, deadline, timedOut);
    if (timedOut) return false;
    if (n == 0) {
      link.broken = true;
      Lost();
    }
    if (reader.Feed(std::string_view(buf.bytes, n)) < n) Break(fd, link);
  }
  return true;
}

// Sends one message (envelope included) and reads its reply, all within the time limit counted
// from the start. A reply still owed to an abandoned call is read to its end first: sending
// before it has come would hand this call the earlier call's reply. When it does not end in
// time the connection is broken off and the call fails as a lost connection.
Reply Exchange(int fd, std::string_view frame) {
  Link& link = LinkOf(fd);
  Deadline deadline = CallDeadline();
  if (link.broken) Lost();
  if (link.owed) {
    if (!ReadReply(fd, link, *link.owed, deadline)) Break(fd, link);
    link.owed.reset();
    if (link.broken) Lost();
  }
  SendAll(fd, link, frame, deadline);
  zepa::wire::ReplyReader reader;
  if (!ReadReply(fd, link, reader, deadline)) {
    link.owed = std::move(reader);
    Abandon("recv");
  }
  Reply r;
  reader.Take(r.security, r.application, r.data);
  if (!r.data.empty() && r.data.front() == zepa::wire::kServerError)
    throw NetError(FromWire(std::string_view(r.data).substr(1)), kServerErrorCode);
  return r;
}

// The name the announcement carries: the official name once it is known, else the plain one.
std::string LocalHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) < 0) Fail("gethostname (local)");
  return names::LocalHostName(name);
}

// The server's IPv4 address: a dotted address as it is, else the first address of the name.
// Returns 0, or the look-up's error code.
int Resolve(const QString& server, int port, sockaddr_in& addr) {
  addr = sockaddr_in{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  QByteArray host = server.toLatin1();
  if (::inet_pton(AF_INET, host.constData(), &addr.sin_addr) == 1) return 0;
  int rc = names::AddressOf(host.toStdString(), addr.sin_addr);
  return rc ? LookupCode(rc) : 0;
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

QString Dotted(in_addr addr) {
  char dotted[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &addr, dotted, sizeof dotted);
  return QLatin1String(dotted);
}

// Accepts the server's connection back on the (non-blocking) listener by the deadline. Only a
// connection from the server's own address is taken; any other is dropped and the wait goes on.
int AcceptServer(int listener, in_addr server, Deadline deadline) {
  std::optional<in_addr> stranger;
  for (;;) {
    if (!WaitReady(listener, POLLIN, deadline)) {
      QString why = stranger ? QStringLiteral("accept (%1 connected back, not the server %2)")
                                   .arg(Dotted(*stranger), Dotted(server))
                             : QStringLiteral("accept (the server %1 did not connect back in time)")
                                   .arg(Dotted(server));
      throw NetError(why, WsaCode(ETIMEDOUT));
    }
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &len);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EWOULDBLOCK)
        continue;
      Fail("accept");
    }
    if (peer.sin_addr.s_addr == server.s_addr) return fd;
    stranger = peer.sin_addr;
    Fd dropped(fd);
    LingerZero(fd);
  }
}

}  // namespace

int Open(bool debug, const QString& server, int port, int timeLimit) {
  State& s = S();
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

  Fd listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
  if (listener.get() < 0) Fail("socket (listening)");
  sockaddr_in any = local;
  any.sin_port = 0;
  if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&any), sizeof any) < 0) Fail("bind");
  unsigned listenPort = ntohs(LocalAddress(listener.get()).sin_port);
  if (::listen(listener.get(), 1) < 0) Fail("listen");

  QString dotted = Dotted(local.sin_addr);
  if (debug) {
    cursor.reset();
    ShowMessage(QStringLiteral("Start M job D EN^XWBTCP\r\nAddr = ") + dotted +
                QStringLiteral("\r\nPort = ") + QString::number(listenPort));
  }

  s.frame.assign(zepa::wire::kEnvelope);
  s.frame += zepa::wire::BuildAnnouncement(dotted.toStdString(), listenPort, host);
  Reply answer = Exchange(first.get(), s.frame);
  LingerZero(first.get());
  CloseSocket(first.release());
  if (answer.data == "accept") {
    // The wait for the connection back is bounded as a call is, so that a server calling back
    // from another address cannot hold the client for ever.
    Fd conn(AcceptServer(listener.get(), serverAddr.sin_addr, CallDeadline()));
    LingerZero(listener.get());
    LinkOf(conn.get()).open = true;
    return conn.release();
  }
  // The server gave up on this connection; fail now rather than on the first call.
  if (answer.data == "(connection lost)") Lost();
  throw NetError(QStringLiteral("NetCall"), kServerErrorCode);
}

Reply Call(int socket, std::string_view procedure, std::string_view version,
           const std::vector<zepa::wire::Param>& params, int timeLimit) {
  std::string& frame = S().frame;
  frame.assign(zepa::wire::kEnvelope);
  try {
    zepa::wire::AppendCall(frame, procedure, version, params);
  } catch (const zepa::wire::LimitError& e) {
    throw NetError(QString::fromUtf8(e.what()), kMessageSizeCode);
  }
  S().timeLimit = timeLimit;
  BusyCursor cursor(procedure != "XWB IM HERE");
  return Exchange(socket, frame);
}

Reply SendRaw(int socket, std::string_view message) {
  std::string& frame = S().frame;
  frame.assign(zepa::wire::kEnvelope).append(message);
  return Exchange(socket, frame);
}

void Close(int socket) {
  auto it = S().links.find(socket);
  if (it == S().links.end() || !it->second.open) return;
  Link& link = it->second;
  link.open = false;
  BusyCursor cursor;
  Fd owned(socket);
  // A connection that still owes a reply, or is out of step, goes without the farewell: the
  // server would read it only after a reply that nobody waits for.
  if (!link.owed && !link.broken) SendRaw(socket, zepa::wire::ByeMessage());
  LingerZero(socket);
}

void StopQuietly(int socket) noexcept {
  try {
    Close(socket);
  } catch (const EBrokerError&) {
  }
}

bool ReplyOwed(int socket) {
  auto it = S().links.find(socket);
  return it != S().links.end() && it->second.owed && !it->second.broken;
}

}  // namespace zepa::broker::transport
