/*
 * Runs the accept loop on one thread and gives each admitted connection a thread of its own. The
 * accepting thread alone touches the worker list and the per-address counts, so they need no lock;
 * a session reports its end only through its atomic flag. Stopping writes one byte to a pipe that
 * the loop polls, and the loop then joins every session before it returns.
 */
#include "server/net/listener.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zepa::net {

Listener::Listener(const std::string& address, unsigned port, Log& log, Admission admission)
    : log_(log), admission_(admission), socket_(Listen(address, port, port_)), refusals_(log) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(strerror(errno)));
  stop_read_ = Fd(fds[0]);
  stop_write_ = Fd(fds[1]);
}

void Listener::Stop() {
  // Never read, so every poll on the read end sees it from now on.
  char c = 1;
  while (write(stop_write_.get(), &c, 1) < 0 && errno == EINTR) {
  }
}

// Joining blocks while a session still runs, so without `all` only workers that have set done are
// joined. An address leaves the map when its count reaches 0.
void Listener::Reap(bool all) {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (all || it->done) {
      it->thread.join();
      if (auto count = per_address_.find(it->address);
          count != per_address_.end() && --count->second == 0)
        per_address_.erase(count);
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string Listener::Refusal(const std::string& address) const {
  if (workers_.size() >= admission_.sessions)
    return "The server is serving as many sessions as it can; try again later.";
  auto count = per_address_.find(address);
  if (count != per_address_.end() && count->second >= admission_.per_address)
    return "Too many sessions are open from " + address + "; close one and try again.";
  return {};
}

void Listener::Accept(const Serve& serve) {
  int c = accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) {
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      log_.Line(std::string("listener: accept: ") + strerror(errno));
      // Leave the pending connection queued and give sessions time to end.
      WaitFor(stop_fd(), POLLIN, stop_fd(), Clock::now() + std::chrono::milliseconds(100));
    }
    return;
  }
  Fd connection(c);
  std::string address = PeerAddress(c);
  // Ended sessions are dropped first so that they do not count against the caps.
  Reap(false);
  if (std::string why = Refusal(address); !why.empty()) {
    log_.Line("listener: refused a connection from " + address + ": " + why);
    refusals_.Add(std::move(connection), address, why);
    return;
  }
  int one = 1;
  setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A list element stays in place while others come and go, so the thread can keep this reference.
  Worker& worker = workers_.emplace_back();
  worker.address = address;
  int id = next_id_++;
  try {
    worker.thread = std::thread([this, &serve, &worker, c, id] {
      try {
        serve(Fd(c), id);
      } catch (const std::exception& e) {
        log_.Line("session " + std::to_string(id) + ": ended: " + e.what());
      }
      worker.done = true;
    });
  } catch (const std::system_error& e) {
    log_.Line(std::string("listener: no thread for a new session: ") + e.what());
    workers_.pop_back();
    return;
  }
  // The thread's own Fd closes the descriptor from here on; had no thread started, this one would
  // have kept it.
  connection.Release();
  // Counted only once the thread has started, yet before Reap can subtract it, since both run on
  // this thread.
  ++per_address_[address];
}

void Listener::Run(const Serve& serve) {
  for (;;) {
    Reap(false);
    std::vector<pollfd> fds = {{socket_.get(), POLLIN, 0}, {stop_fd(), POLLIN, 0}};
    refusals_.Watch(fds);
    int n = poll(fds.data(), fds.size(), refusals_.PollTimeout());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      log_.Line(std::string("listener: poll: ") + strerror(errno));
      break;
    }
    if (fds[1].revents) break;
    refusals_.Serve(fds.data() + 2);
    if (fds[0].revents) Accept(serve);
  }
  // Closed before the wait, so no new client queues up while sessions finish.
  socket_.Reset();
  Reap(true);
}

}  // namespace zepa::net
