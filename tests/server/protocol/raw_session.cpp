/*
 * Plays the client's side of the protocol over plain sockets, so that tests can send and inspect
 * exact bytes. Constructing a RawSession does the whole handshake: it listens, announces its port
 * on a first connection, waits for "accept" and takes the server's call back, which carries all
 * later traffic. Call sends one frame and reads one reply; Lines builds on it and turns refusals
 * and server errors into exceptions. Reads wait a limited time, so a silent server fails a test
 * instead of hanging it.
 */
#include "tests/server/protocol/raw_session.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "common/cipher.h"
#include "common/piece.h"

namespace zepa::test {
namespace {

constexpr int kWaitMs = 5000;
// Some procedures read thousands of entries, which takes long under the sanitizers.
constexpr int kReplyWaitMs = 120000;

// Takes numeric IPv4 addresses only; a host name such as "localhost" throws. Port 0 lets the
// system choose one at bind.
sockaddr_in Address(const std::string& address, unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1)
    throw std::runtime_error("not an address: " + address);
  return a;
}

// Reads errno, so it must follow the failed system call before another call can change it.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// True means that recv will not block, not that there is data: a close or an error also wakes
// poll. A timeout and a failed poll both give false.
bool Readable(int fd, int wait_ms = kWaitMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, wait_ms) == 1;
}

}  // namespace

std::vector<std::string> RawReply::lines() const {
  return SplitLines(data);
}

wire::Param Literal(std::string value) {
  return {wire::Kind::Literal, std::move(value), {}};
}

// Binding to `local` before connecting sets the address the server sees, which lets one machine
// act as several clients.
net::Fd ConnectRaw(unsigned short port, const std::string& local) {
  net::Fd s(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in from = Address(local, 0), to = Address("127.0.0.1", port);
  if (!s || bind(s.get(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
    Fail("connect");
  return s;
}

void SendBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed connection
    // an error here instead of a SIGPIPE that would end the test process.
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) Fail("send");
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

std::string ReadReplyBytes(int fd) {
  std::string bytes;
  // Looks for the end mark only as the last byte received, so one reply at a time may be
  // outstanding. Two that arrive together are returned as one string, which Decode rejects.
  while (bytes.empty() || bytes.back() != wire::kEndOfReply) {
    if (!Readable(fd, kReplyWaitMs)) throw std::runtime_error("no reply within the wait");
    char chunk[wire::kReadChunk];
    ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    // A close by the server leaves errno unset, so it gets its own message and does not go through
    // Fail.
    if (n == 0) throw std::runtime_error("the server closed the connection");
    if (n < 0) Fail("recv");
    bytes.append(chunk, static_cast<size_t>(n));
  }
  return bytes;
}

RawReply Decode(std::string_view bytes) {
  wire::ReplyReader reader;
  if (reader.Feed(bytes) != bytes.size() || !reader.done())
    throw std::runtime_error("not one whole reply");
  return {reader.security(), reader.data()};
}

RawReply ReadReply(int fd) {
  return Decode(ReadReplyBytes(fd));
}

// Takes a byte if one is waiting, and then answers false, so do not read a reply from the socket
// afterwards. A reset counts as closed, because closing a socket with unread input can send one.
bool ClosedByPeer(int fd) {
  if (!Readable(fd)) return false;
  char c;
  ssize_t n = recv(fd, &c, 1, 0);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

std::string ReadLog(const ServerProcess& server) {
  std::ifstream in(server.logPath());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The server writes its log in another process, perhaps after the client has seen the effect, so
// the file is read again every 20 ms for up to 5 s.
bool LogShows(const ServerProcess& server, std::string_view text) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (ReadLog(server).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// `announced` is the address told to the server, `local` the one really used, so a test can make
// them differ. A receive_buffer of 0 or less keeps the system's default.
RawSession::RawSession(unsigned short port, const std::string& announced, const std::string& local,
                       int receive_buffer) {
  net::Fd first = ConnectRaw(port, local);
  net::Fd listening(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in at = Address(local, 0);
  socklen_t len = sizeof at;
  // Set on the listening socket, so that the accepted one starts with it.
  if (listening && receive_buffer > 0 &&
      setsockopt(listening.get(), SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer) !=
          0)
    Fail("setsockopt");
  // Listening must start before the announcement, or the call back could find no one there.
  // getsockname then supplies the port the system chose for port 0.
  if (!listening || bind(listening.get(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      listen(listening.get(), 1) != 0 ||
      getsockname(listening.get(), reinterpret_cast<sockaddr*>(&at), &len) != 0)
    Fail("listening socket");
  SendBytes(first.get(), std::string(wire::kEnvelope) +
                             wire::BuildAnnouncement(announced, ntohs(at.sin_port), "TESTHOST"));
  // Qualified, because the member ReadReply hides the free function and reads from back_, which is
  // not connected yet.
  RawReply answer = zepa::test::ReadReply(first.get());
  if (answer.data != "accept") throw std::runtime_error("announcement answered " + answer.data);
  first.Abort();
  // accept4 has no time limit of its own, so this wait supplies one.
  if (!Readable(listening.get())) throw std::runtime_error("the server did not call back");
  back_ = net::Fd(accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!back_) Fail("accept");
}

void RawSession::Send(std::string_view bytes) {
  SendBytes(back_.get(), bytes);
}

RawReply RawSession::ReadReply() {
  return zepa::test::ReadReply(back_.get());
}

RawReply RawSession::Call(std::string_view procedure, std::vector<wire::Param> params) {
  Send(std::string(wire::kEnvelope) + wire::BuildCall(procedure, "0", params));
  return ReadReply();
}

// For calls that should succeed. A test that expects a refusal or an error text uses Call, which
// returns both parts of the reply as they came.
std::vector<std::string> RawSession::Lines(std::string_view procedure,
                                           std::vector<wire::Param> params) {
  RawReply r = Call(procedure, std::move(params));
  if (!r.security.empty())
    throw std::runtime_error(std::string(procedure) + " refused: " + r.security);
  if (!r.data.empty() && r.data[0] == wire::kServerError)
    throw std::runtime_error(std::string(procedure) + " failed: " + r.data.substr(1));
  return r.lines();
}

bool RawSession::ClosedByServer() {
  return ClosedByPeer(back_.get());
}

// Both codes travel as one parameter, joined by ";" before they are enciphered.
std::vector<std::string> RawSession::SignOn(std::string_view access, std::string_view verify) {
  return Lines("XUS AV CODE", {Literal(Encipher(std::string(access) + ";" + std::string(verify)))});
}

}  // namespace zepa::test
