/*
 * Fetches one answer line from a proxy over a Unix or TCP socket in a way that another thread can
 * interrupt. Ask drives the exchange: Connect picks the kind of socket from the proxy's name and
 * hands back an open descriptor, then the request goes out and the answer is gathered piece by
 * piece. The sockets do not block, so waiting on them happens in Wait, which also watches the pipe
 * that Cancel writes to. The cancelled state is not reset, so a cancelled object serves no later
 * Ask.
 */
#include "client/broker/sso/auth_proxy.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "common/sso/peer_user.h"

namespace zepa::broker::sso {
namespace {

// Tested after a piece is added, so an answer can pass it by one chunk: 4096 + 512 = 4608 bytes at
// most.
constexpr size_t kMaxAnswer = 4096;

QString HostPart(const QString& name) {
  return name.section(QLatin1Char('.'), 0, 0);
}

// Owns a descriptor so that the throws in Ask close it as well as the normal return. A copy would
// close the same number twice.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether a local proxy's user may hand out tokens: the superuser, this user or the proxy's
// own account.
bool TrustedProxyUser(uid_t uid) {
  if (uid == 0 || uid == getuid()) return true;
  passwd entry{}, *found = nullptr;
  char buffer[4096];
  // An unknown account gives 0 with found left null, and a failed look-up gives an error number;
  // both refuse the user.
  return getpwnam_r(kProxyAccount, &entry, buffer, sizeof buffer, &found) == 0 && found &&
         found->pw_uid == uid;
}

QString LocalSocketPath() {
  QByteArray path = qgetenv("ZEPA_AUTHPROXY_SOCKET");
  return path.isEmpty() ? QString::fromLatin1(kLocalSocket) : QString::fromLocal8Bit(path);
}

}  // namespace

bool IsThisComputer(const QString& proxy, const QString& computer) {
  // The port is cut off first: "WS12:9300" becomes "WS12", which matches "ws12.example.org" by its
  // host part.
  QString name = proxy.section(QLatin1Char(':'), 0, 0);
  if (name.isEmpty() || computer.isEmpty()) return false;
  return name.compare(computer, Qt::CaseInsensitive) == 0 ||
         HostPart(name).compare(HostPart(computer), Qt::CaseInsensitive) == 0;
}

QString ComputerName() {
  return QString::fromStdString(zepa::sso::MachineName());
}

TAPi::TAPi(const QString& proxyServer, const QString& serverAddress, int port)
    : proxyServer_(proxyServer), serverAddress_(serverAddress), port_(port) {
  // Non-blocking, so that repeated calls of Cancel cannot hang on a full pipe. Without a pipe both
  // ends stay -1 and Wait polls the flag instead.
  if (pipe2(cancelPipe_, O_CLOEXEC | O_NONBLOCK) != 0) cancelPipe_[0] = cancelPipe_[1] = -1;
}

TAPi::~TAPi() {
  for (int fd : cancelPipe_)
    if (fd >= 0) close(fd);
}

void TAPi::Cancel() {
  // The flag is set before the byte is written, so that a Wait woken by the pipe finds it set. The
  // byte is not read back, so the pipe stays readable.
  cancelled_ = true;
  if (cancelPipe_[1] >= 0) (void)!write(cancelPipe_[1], "x", 1);
}

bool TAPi::Wait(int fd, short events) {
  pollfd p[2] = {{fd, events, 0}, {cancelPipe_[0], POLLIN, 0}};
  while (!cancelled_) {
    // With the pipe there is no time limit; without it the poll ends every 100 ms so that the loop
    // can look at the flag.
    int n = poll(p, cancelPipe_[0] >= 0 ? 2 : 1, cancelPipe_[0] >= 0 ? -1 : 100);
    if (n < 0 && errno != EINTR) return true;  // the read or write that follows fails
    if (n > 0 && p[0].revents) return true;
  }
  return false;
}

int TAPi::Connect() {
  const QString failure =
      QStringLiteral("Could not launch or connect to AuthProxy on Server ") + proxyServer_;
  int fd = -1;
  if (IsThisComputer(proxyServer_, ComputerName())) {
    sockaddr_un a{};
    QByteArray path = LocalSocketPath().toLocal8Bit();
    a.sun_family = AF_UNIX;
    // Strictly shorter, so that the zeroed structure keeps a terminating null. A longer path
    // leaves fd at -1 and ends as a failed connection.
    if (size_t(path.size()) < sizeof a.sun_path) {
      std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
      // Not blocking: a proxy whose queue is full is a failure, not a wait that Cancel cannot end.
      fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        fd = -1;
      }
    }
  } else {
    QString host = proxyServer_.section(QLatin1Char(':'), 0, 0);
    QString port = proxyServer_.section(QLatin1Char(':'), 1, 1);
    if (port.isEmpty()) port = QString::number(kProxyPort);
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.toLocal8Bit().constData(), port.toLatin1().constData(), &hints, &found) ==
        0) {
      fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      bool connected = fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
      // A connect still under way reports EINPROGRESS. Becoming writable only says that the
      // attempt ended; SO_ERROR says whether it succeeded.
      if (!connected && fd >= 0 && errno == EINPROGRESS && Wait(fd, POLLOUT)) {
        int error = 0;
        socklen_t length = sizeof error;
        connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
      }
      if (!connected && fd >= 0) {
        close(fd);
        fd = -1;
      }
      freeaddrinfo(found);
    }
  }
  // Comes before the test of fd, because a Wait ended by Cancel also leaves no socket and would be
  // reported as a failed connection.
  if (cancelled_) {
    if (fd >= 0) close(fd);
    throw ProxyError("cancelled");
  }
  if (fd < 0) throw ProxyError(failure.toStdString());
  // A proxy on this computer is checked to be the real one; one on another machine cannot be.
  if (std::optional<uid_t> owner = zepa::sso::PeerUser(fd); owner && !TrustedProxyUser(*owner)) {
    close(fd);
    throw ProxyError(
        (failure + QStringLiteral(": it is not run by a trusted account")).toStdString());
  }
  return fd;
}

QString TAPi::Ask() {
  Socket s(Connect());
  QByteArray request = (serverAddress_ + QLatin1Char(',') + QString::number(port_)).toLatin1();
  request += '\n';
  // A send may take only part of the request, so sent moves on by what was accepted and the rest
  // waits for room.
  for (qsizetype sent = 0; sent < request.size();) {
    if (!Wait(s.get(), POLLOUT)) throw ProxyError("cancelled");
    ssize_t n =
        send(s.get(), request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
    if (n <= 0 && errno != EAGAIN && errno != EINTR)
      throw ProxyError(
          ("The connection to AuthProxy on Server " + proxyServer_ + " failed while sending.")
              .toStdString());
    if (n > 0) sent += n;
  }
  QByteArray answer;
  for (;;) {
    if (!Wait(s.get(), POLLIN)) throw ProxyError("cancelled");
    char chunk[512];
    ssize_t n = recv(s.get(), chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // A proxy that closes the connection, or a read error, ends the answer; what came before it is
    // still used, even without a newline.
    if (n <= 0) break;
    answer.append(chunk, n);
    if (answer.contains('\n') || answer.size() > qsizetype(kMaxAnswer)) break;
  }
  qsizetype end = answer.indexOf('\n');
  if (end < 0 && answer.isEmpty())
    throw ProxyError(("AuthProxy on Server " + proxyServer_ + " gave no answer.").toStdString());
  // "0^^abc^user\r\n" comes back as "0^^abc^user"; anything after the first newline is dropped.
  return QString::fromLatin1(answer.left(end < 0 ? answer.size() : end)).remove(QLatin1Char('\r'));
}

}  // namespace zepa::broker::sso
