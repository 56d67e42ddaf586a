// TAPi: one request to an authentication proxy for a token that signs this workstation's account
// on to a server.
//
// A proxy named like this machine is reached on its local socket (ZEPA_AUTHPROXY_SOCKET, else
// kLocalSocket); any other by TCP at its name, or at "machine:port" (kProxyPort when no port is
// given). The request is the line "address,port" of the server; the answer one line,
// "n^^token^account" (0 a token, 1 no mapping yet, negative a failure, with the reason in piece
// 2). A local proxy must be run by the superuser, this user or the account kProxyAccount.
#pragma once

#include <QString>

#include <atomic>
#include <stdexcept>

namespace zepa::broker::sso {

inline constexpr const char* kLocalSocket = "/run/zepa-authproxy/socket";
inline constexpr int kProxyPort = 9260;
inline constexpr const char* kProxyAccount = "zepa-authproxy";

class ProxyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when the proxy machine `proxy` is this computer: the whole names, or the names up to
// their first ".", are equal without regard to case.
bool IsThisComputer(const QString& proxy, const QString& computer);
// This computer's name.
QString ComputerName();

class TAPi {
 public:
  TAPi(const QString& proxyServer, const QString& serverAddress, int port);
  ~TAPi();
  TAPi(const TAPi&) = delete;
  TAPi& operator=(const TAPi&) = delete;

  const QString& ProxyServer() const { return proxyServer_; }

  // Sends the server's address and port and returns the proxy's answer. Throws ProxyError when
  // the proxy cannot be reached, is not trusted, or Cancel was called.
  QString Ask();
  // Makes a running Ask return at once; safe from any thread.
  void Cancel();

 private:
  int Connect();
  // Waits until `fd` is ready for `events` or Cancel; false on Cancel.
  bool Wait(int fd, short events);

  QString proxyServer_, serverAddress_;
  int port_;
  int cancelPipe_[2] = {-1, -1};
  std::atomic<bool> cancelled_{false};
};

}  // namespace zepa::broker::sso
