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

Listener::Listener(const std::string& address, unsigned port, Log& log)
    : log_(log), socket_(Listen(address, port, port_)) {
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

void Listener::Reap(bool all) {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (all || it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void Listener::Run(const Serve& serve) {
  for (;;) {
    Reap(false);
    Wait w = WaitFor(socket_.get(), POLLIN, stop_fd(), std::nullopt);
    if (w == Wait::Stopped) break;
    if (w == Wait::Failed) {
      log_.Line(std::string("listener: poll: ") + strerror(errno));
      break;
    }
    int c = accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        log_.Line(std::string("listener: accept: ") + strerror(errno));
        // Leave the pending connection queued and give sessions time to end.
        WaitFor(stop_fd(), POLLIN, stop_fd(), Clock::now() + std::chrono::milliseconds(100));
      }
      continue;
    }
    int one = 1;
    setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Worker& worker = workers_.emplace_back();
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
      close(c);
      workers_.pop_back();
    }
  }
  socket_.Reset();
  Reap(true);
}

}  // namespace zepa::net
