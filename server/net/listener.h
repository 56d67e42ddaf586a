// Accepts connections and serves each on a thread of its own until Stop(). Connections past
// the caps on sessions are refused before the call back, with the reason.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <thread>

#include "server/net/log.h"
#include "server/net/refusals.h"
#include "server/net/socket.h"

namespace zepa::net {

// How many sessions are served at once: in all and from one client address. Sessions still
// waiting for their announcement count.
struct Admission {
  size_t sessions = 1000;
  size_t per_address = 500;  // a terminal server or a clinic behind one address
};

class Listener {
 public:
  using Serve = std::function<void(Fd connection, int session_id)>;

  // Binds at once; throws std::runtime_error when it cannot.
  Listener(const std::string& address, unsigned port, Log& log, Admission admission = {});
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
    std::string address;
  };
  void Accept(const Serve& serve);
  // Why a new session from `address` is refused; empty when it is admitted.
  std::string Refusal(const std::string& address) const;
  void Reap(bool all);

  Log& log_;
  const Admission admission_;
  unsigned port_ = 0;  // set by the initialiser of socket_, so declared before it
  Fd socket_;
  Fd stop_read_, stop_write_;
  std::list<Worker> workers_;
  std::map<std::string, size_t> per_address_;  // sessions served for each client address
  Refusals refusals_;
  int next_id_ = 1;
};

}  // namespace zepa::net
