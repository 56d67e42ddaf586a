// zepa-authproxy: tells a zepa-server which workstation account is asking to be signed on, and
// hands the workstation the token the server gives for it.
//
// The account is the login name of the connection's peer as the kernel reports it (a Unix
// socket's peer, or the owner of a loopback TCP connection's other end), "@" this machine's
// name. The server proves the request came from here by the key both share. Each connection
// has a thread of its own (at most kMaxClients at once, kMaxPerAccount of one account), so a
// workstation that is slow to send, or a server that is slow to answer, holds up nobody else:
// each thread asks its server itself, within its own time limit. Only the servers the proxy is
// configured for are asked. Protocol: README.md beside this file.
#include <QCoreApplication>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/broker/broker_error.h"
#include "client/broker/transport.h"
#include "common/help_or_version.h"
#include "common/sso/peer_user.h"
#include "common/sso/proxy_key.h"

namespace {

constexpr const char* kUsage =
    "usage: zepa-authproxy --key FILE [--socket PATH] [--tcp PORT] [--listen 127.0.0.1]\n"
    "                      [--name MACHINE] [--allow-server ADDRESS[,PORT]]...\n"
    "       zepa-authproxy --new-key FILE\n"
    "       zepa-authproxy --help | --version\n"
    "Only the servers named by --allow-server are asked (any port of an ADDRESS alone).\n";

constexpr size_t kMaxRequest = 300;
constexpr int kReadLimitMs = 5000;
constexpr int kServerTimeLimit = 10;  // seconds
constexpr int kMaxClients = 64;
constexpr int kMaxPerAccount = 8;

std::atomic<int> clients{0};  // connections being served

// The connections being served for each peer account, so one account cannot take them all.
class PerAccount {
 public:
  // Counts a connection of `uid`; false (nothing counted) when it has as many as it may.
  bool Enter(uid_t uid) {
    std::lock_guard lock(mutex_);
    if (counts_[uid] >= kMaxPerAccount) return false;
    ++counts_[uid];
    return true;
  }
  void Leave(uid_t uid) {
    std::lock_guard lock(mutex_);
    if (--counts_[uid] == 0) counts_.erase(uid);
  }

 private:
  std::mutex mutex_;
  std::map<uid_t, int> counts_;
};
PerAccount perAccount;

// One line on standard error; lines of different threads do not mix.
void Log(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::cerr << line << std::endl;
}

struct Options {
  std::string key, socket, listen = "127.0.0.1", name;
  int tcp = -1;
  std::vector<std::string> servers;
};

int Fail(const std::string& what) {
  std::cerr << "zepa-authproxy: " << what << "\n";
  return 2;
}

int ListenUnix(const std::string& path) {
  sockaddr_un a{};
  if (path.size() >= sizeof a.sun_path) return -1;
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A socket left by an earlier run goes; anything else at the path stays and bind fails.
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
  // Every local user may ask; the kernel tells who does.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      chmod(path.c_str(), 0666) != 0 || listen(fd, 16) != 0)
    return -1;
  return fd;
}

int ListenTcp(const std::string& address, int& port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  if (fd < 0 || inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1 ||
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0)
    return -1;
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  port = ntohs(a.sin_port);
  return fd;
}

// One line of at most kMaxRequest bytes, within the read limit; empty when none came.
std::string ReadLine(int fd) {
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
  while (line.size() < kMaxRequest) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) return {};
    char c = 0;
    if (read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
  return {};
}

// "address,port" as the workstation sends it: a dotted IPv4 address and a port number.
bool ServerText(const std::string& text, std::string& address, int& port) {
  size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  address = text.substr(0, comma);
  std::string digits = text.substr(comma + 1);
  in_addr ignored{};
  if (inet_pton(AF_INET, address.c_str(), &ignored) != 1 || digits.empty() || digits.size() > 5 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  port = std::stoi(digits);
  return port > 0 && port < 65536;
}

// Whether `address` and `port` are a server the proxy is configured for: an --allow-server entry
// names the address alone (any port) or the address and the port.
bool Allowed(const Options& o, const std::string& address, int port) {
  for (const auto& s : o.servers)
    if (s == address || s == address + "," + std::to_string(port)) return true;
  return false;
}

// The server's answer for `account`, or "-1^why".
std::string AskServer(const std::string& key, const std::string& account,
                      const std::string& address, int port) {
  using namespace zepa;
  std::string time = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
  std::string nonce = sso::RandomHex(16);
  std::vector<wire::Param> params;
  for (const std::string& v : {account, time, nonce, sso::RequestProof(key, account, time, nonce)})
    params.push_back({wire::Kind::Literal, v, {}});
  int s = broker::transport::kNoSocket;
  try {
    s = broker::transport::Open(false, QString::fromStdString(address), port, kServerTimeLimit);
    auto reply = broker::transport::Call(s, "XUES PROXY REQUEST", "0", params, kServerTimeLimit);
    broker::transport::Close(s);
    std::string line = reply.data.substr(0, reply.data.find_first_of("\r\n"));
    if (!reply.security.empty() || line.empty())
      return "-1^The server at " + address + " refused the request.";
    return line;
  } catch (const EBrokerError& e) {
    broker::transport::StopQuietly(s);
    Log("server " + address + "," + std::to_string(port) + ": " + e.Message().toStdString());
    return "-1^The server at " + address + "," + std::to_string(port) + " could not be reached.";
  }
}

// Answers the connection with one line, logs the request and closes it.
void Answer(int fd, const std::string& user, const std::string& address, int port,
            std::string answer) {
  // The answer may hold a token: only its code is logged.
  Log("request from " + (user.empty() ? std::string("an unknown user") : user) + " for " +
      (address.empty() ? std::string("no server") : address + "," + std::to_string(port)) +
      ": answer " + answer.substr(0, answer.find('^')));
  answer += "\n";
  (void)!write(fd, answer.data(), answer.size());
  close(fd);
}

// Serves the connection of the peer account `uid` (none: it cannot be told).
void Serve(const Options& o, const std::string& key, int fd, std::optional<uid_t> uid) {
  std::string user = uid ? zepa::sso::UserName(*uid) : std::string();
  std::string address;
  int port = 0;
  if (user.empty())
    return Answer(fd, user, address, port,
                  "-2^The workstation account of this connection cannot be told.");
  if (!ServerText(ReadLine(fd), address, port))  // what was sent is not logged
    return Answer(fd, user, "", 0, "-3^The request is not a server address and port.");
  if (!Allowed(o, address, port))
    return Answer(
        fd, user, address, port,
        "-4^This proxy does not serve the server " + address + "," + std::to_string(port) + ".");
  Answer(fd, user, address, port, AskServer(key, user + "@" + o.name, address, port));
}

bool Parse(int argc, char** argv, Options& o, std::string& new_key) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--key")
      o.key = value;
    else if (name == "--socket")
      o.socket = value;
    else if (name == "--tcp") {
      if (value.empty() || value.size() > 5 || value.find_first_not_of("0123456789") != value.npos)
        return false;
      o.tcp = std::stoi(value);
      if (o.tcp > 65535) return false;
    } else if (name == "--listen")
      o.listen = value;
    else if (name == "--name")
      o.name = value;
    else if (name == "--allow-server") {
      std::string address;
      int port = 0;
      in_addr ignored{};
      if (!ServerText(value, address, port) && inet_pton(AF_INET, value.c_str(), &ignored) != 1)
        return false;
      o.servers.push_back(value);
    } else if (name == "--new-key")
      new_key = value;
    else
      return false;
  }
  return argc % 2 == 1 &&
         (!new_key.empty() || (!o.key.empty() && (!o.socket.empty() || o.tcp >= 0)));
}

}  // namespace

int main(int argc, char** argv) {
  if (auto answered = zepa::AnswerHelpOrVersion(argc, argv, "zepa-authproxy", kUsage))
    return *answered;
  signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  Options o;
  std::string new_key;
  if (!Parse(argc, argv, o, new_key)) {
    std::cerr << kUsage;
    return 1;
  }
  try {
    if (!new_key.empty()) {
      zepa::sso::WriteNewProxyKey(new_key);
      return 0;
    }
    std::string key = zepa::sso::ReadProxyKey(o.key);
    if (o.name.empty()) o.name = zepa::sso::MachineName();
    if (o.name.empty()) o.name = "localhost";
    std::vector<pollfd> listening;
    if (!o.socket.empty()) {
      int fd = ListenUnix(o.socket);
      if (fd < 0) return Fail("cannot listen on " + o.socket + ": " + std::strerror(errno));
      listening.push_back({fd, POLLIN, 0});
      std::cout << "listening on " << o.socket << std::endl;
    }
    if (o.tcp >= 0) {
      int fd = ListenTcp(o.listen, o.tcp);
      if (fd < 0) return Fail("cannot listen on " + o.listen + ": " + std::strerror(errno));
      listening.push_back({fd, POLLIN, 0});
      std::cout << "listening on " << o.listen << ":" << o.tcp << std::endl;
    }
    for (;;) {
      if (poll(listening.data(), listening.size(), -1) < 0 && errno != EINTR)
        return Fail(std::strerror(errno));
      for (pollfd& p : listening)
        if (p.revents & POLLIN)
          if (int c = accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC); c >= 0) {
            if (clients >= kMaxClients) {
              close(c);
              continue;
            }
            // Counted here, in the order the connections came, before any is served.
            std::optional<uid_t> uid = zepa::sso::PeerUser(c);
            if (uid && !perAccount.Enter(*uid)) {
              Answer(c, zepa::sso::UserName(*uid), "", 0,
                     "-5^Too many connections from this account at once; try again in a "
                     "moment.");
              continue;
            }
            ++clients;
            std::thread([&o, &key, c, uid] {
              Serve(o, key, c, uid);
              if (uid) perAccount.Leave(*uid);
              --clients;
            }).detach();
          }
    }
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
