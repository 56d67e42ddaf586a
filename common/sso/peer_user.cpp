/*
 * Finds which local user holds the other end of a connected socket. PeerUser asks the kernel
 * directly for a Unix socket; for loopback TCP it writes both addresses as the kernel's table does
 * and lets TcpOwner search for the peer's entry.
 */
#include "common/sso/peer_user.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace zepa::sso {
namespace {

// The kernel's text for an IPv4 address and port in /proc/net/tcp.
std::string TableAddress(const sockaddr_in& a) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X:%04X", unsigned(a.sin_addr.s_addr),
                unsigned(ntohs(a.sin_port)));
  return text;
}

bool Loopback(const sockaddr_in& a) {
  // The whole 127 block counts, not just 127.0.0.1.
  return (ntohl(a.sin_addr.s_addr) >> 24) == 127;
}

// The owner of the socket whose local end is `local` and remote end `remote`.
std::optional<uid_t> TcpOwner(const std::string& local, const std::string& remote) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, l, r, state, queues, timer, retransmits;
    long long uid = -1;
    // The owner is the eighth field; the ones before it are read to get past them, and a line that
    // does not fit is skipped.
    if (!(fields >> slot >> l >> r >> state >> queues >> timer >> retransmits >> uid)) continue;
    if (l == local && r == remote && uid >= 0) return uid_t(uid);
  }
  return std::nullopt;
}

}  // namespace

std::optional<uid_t> PeerUser(int socket) {
  sockaddr_storage mine{}, theirs{};
  socklen_t mine_length = sizeof mine, theirs_length = sizeof theirs;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&mine), &mine_length) != 0 ||
      getpeername(socket, reinterpret_cast<sockaddr*>(&theirs), &theirs_length) != 0)
    return std::nullopt;
  if (mine.ss_family == AF_UNIX) {
    ucred cred{};
    socklen_t length = sizeof cred;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return std::nullopt;
    return cred.uid;
  }
  if (mine.ss_family != AF_INET || theirs.ss_family != AF_INET) return std::nullopt;
  const auto& m = reinterpret_cast<const sockaddr_in&>(mine);
  const auto& t = reinterpret_cast<const sockaddr_in&>(theirs);
  // The table lists this machine's sockets, so a remote peer would have no entry to find.
  if (!Loopback(m) || !Loopback(t)) return std::nullopt;
  // The other end's entry has its own address as the local one.
  return TcpOwner(TableAddress(t), TableAddress(m));
}

std::string UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  passwd entry{}, *found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  // The name points into buffer and is copied into the result before buffer goes away.
  return found->pw_name;
}

std::string MachineName() {
  char name[256] = {};
  // The last byte is kept back so that a cut name still ends in a zero.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace zepa::sso
