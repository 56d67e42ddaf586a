// Accepts connections and serves each on a thread of its own until Stop().
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <string>
#include <thread>

#include "server/net/log.h"
#include "server/net/socket.h"

namespace zepa::net {

class Listener {
 public:
  using Serve = std::function<void(Fd connection, int session_id)>;

  // Binds at once; throws std::runtime_error when it cannot.
  Listener(const std::string& address, unsigned port, Log& log);
  unsigned port() const { return port_; }
  // Readable once Stop() was called; sessions watch it in every wait.
  int stop_fd() const { return stop_read_.get(); }

  // Accepts until Stop(), then waits for every session to end.
  void Run(const Serve& serve);
  // Safe from any thread.
  void Stop();

 private:
  struct Worker {
    std::thread thread;
    std::atomic<bool> done{false};
  };
  void Reap(bool all);

  Log& log_;
  unsigned port_ = 0;  // set by the initialiser of socket_, so declared before it
  Fd socket_;
  Fd stop_read_, stop_write_;
  std::list<Worker> workers_;
  int next_id_ = 1;
};

}  // namespace zepa::net
