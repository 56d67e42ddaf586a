/*
 * Passes bytes between loopback clients and a server port, handing on each chunk a fixed delay
 * after it was read. An accepted client is paired with a new connection to the server, and each
 * direction gets its own pump thread. When a client opens with an announcement of its callback
 * port, the relay substitutes a port of its own, so the connection back is delayed too.
 * Descriptors and threads are shared under one mutex, and kept descriptors stay open until the
 * destructor has joined the threads.
 */
#include "bench/delay_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>

#include "common/wire.h"

namespace zepa::bench {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  return addr;
}

// Without this, Nagle's algorithm could hold back small chunks and add to the configured delay.
void NoDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// A socket listening on an ephemeral loopback port, and the port.
std::pair<int, unsigned short> Listen() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = Loopback(0);
  socklen_t len = sizeof addr;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("the relay cannot listen");
  return {fd, ntohs(addr.sin_port)};
}

int Connect(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = Loopback(port);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  NoDelay(fd);
  return fd;
}

// A send may take only part of the bytes, hence the loop; MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE.
bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

DelayRelay::DelayRelay(unsigned short server_port, std::chrono::milliseconds one_way)
    : server_port_(server_port), delay_(one_way) {
  std::tie(listener_, port_) = Listen();
  threads_.emplace_back([this] { Accept(); });
}

DelayRelay::~DelayRelay() {
  // Set before the sweep below, so that a descriptor kept after it is shut down by Keep itself.
  stopping_ = true;
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    ::shutdown(listener_, SHUT_RDWR);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
    // Joining happens outside the lock, because running threads still need it in Keep and Spawn.
    threads.swap(threads_);
  }
  // Threads started while the first ones end are joined in a later round.
  while (!threads.empty()) {
    for (std::thread& t : threads) t.join();
    std::lock_guard lock(mutex_);
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
    threads.clear();
    threads.swap(threads_);
  }
  for (int fd : fds_) ::close(fd);
  ::close(listener_);
}

void DelayRelay::Keep(int fd) {
  std::lock_guard lock(mutex_);
  fds_.push_back(fd);
  if (stopping_) ::shutdown(fd, SHUT_RDWR);
}

void DelayRelay::Spawn(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  threads_.emplace_back(std::move(work));
}

void DelayRelay::Accept() {
  for (;;) {
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    NoDelay(client);
    Keep(client);
    int server = Connect(server_port_);
    if (server < 0) continue;
    Keep(server);
    // Only the client's direction can carry an announcement, and only the server's direction is
    // counted.
    Spawn([=, this] { Pump(client, server, false, true); });
    Spawn([=, this] { Pump(server, client, true, false); });
  }
}

void DelayRelay::CallBack(int listener, unsigned short client_port) {
  int server = ::accept(listener, nullptr, nullptr);
  if (server < 0) return;
  NoDelay(server);
  Keep(server);
  int client = Connect(client_port);
  if (client < 0) return;
  Keep(client);
  Spawn([=, this] { Pump(client, server, false, false); });
  Spawn([=, this] { Pump(server, client, true, false); });
}

// The calling thread reads and stamps chunks while a second one writes them when due, so delays
// overlap: with 25 ms, chunks read at 0 and 10 ms leave at 25 and 35 ms, not 25 and 50.
void DelayRelay::Pump(int from, int to, bool count, bool announcing) {
  struct Chunk {
    Clock::time_point due;
    std::string bytes;
    bool end = false;
  };
  std::deque<Chunk> queue;
  std::mutex m;
  std::condition_variable ready;
  std::thread writer([&] {
    for (bool open = true;;) {
      std::unique_lock lock(m);
      ready.wait(lock, [&] { return !queue.empty(); });
      Chunk c = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      std::this_thread::sleep_until(c.due);
      // The end travels through the queue, so the half-close follows the last bytes and leaves the
      // opposite direction open.
      if (c.end) {
        ::shutdown(to, SHUT_WR);
        return;
      }
      // After a failed send, chunks are still drained until the end marker stops this thread.
      if (open) open = SendAll(to, c.bytes);
    }
  });
  auto push = [&](Chunk c) {
    std::lock_guard lock(m);
    queue.push_back(std::move(c));
    ready.notify_one();
  };
  std::string pending;  // the announcement, until it is whole
  char buf[65536];
  for (;;) {
    ssize_t n = ::recv(from, buf, sizeof buf, 0);
    if (n <= 0) break;
    std::string bytes(buf, static_cast<size_t>(n));
    if (count) replies_ += std::count(bytes.begin(), bytes.end(), '\x04');
    if (announcing) {
      pending += bytes;
      wire::FrameResult frame = wire::ParseFrame(pending);
      if (frame.status == wire::FrameResult::NeedMore) continue;
      announcing = false;
      bytes.swap(pending);
      const auto* a = std::get_if<wire::Announcement>(&frame.message);
      if (frame.status == wire::FrameResult::Complete && a) {
        // Listening starts before the rewritten announcement is queued, so the server cannot call
        // back too early.
        auto [listener, port] = Listen();
        Keep(listener);
        Spawn([=, this, client_port = static_cast<unsigned short>(a->port)] {
          CallBack(listener, client_port);
        });
        bytes = std::string(wire::kEnvelope) + wire::BuildAnnouncement(a->address, port, a->host) +
                bytes.substr(frame.consumed);
      }
    }
    push({Clock::now() + delay_, std::move(bytes)});
  }
  push({Clock::now() + delay_, {}, true});
  // The writer uses this function's locals, so it must finish first.
  writer.join();
}

}  // namespace zepa::bench
