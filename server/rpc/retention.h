// What the server keeps only for a while: bulk runs (their keys and results), mail notices,
// print tasks and their printed files. The server's own worker prunes what is older than the
// days kept, once at start and every six hours; a failure is logged and tried again at the
// next round.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/net/log.h"
#include "server/store/database.h"

namespace zepa::rpc {

class Retention {
 public:
  Retention(store::Database& db, net::Log& log, std::string print_dir, std::chrono::days keep);
  ~Retention();  // stops the worker
  Retention(const Retention&) = delete;
  Retention& operator=(const Retention&) = delete;

 private:
  void Work();
  void Prune();

  store::Database& db_;
  net::Log& log_;
  const std::string print_dir_;
  const std::chrono::days keep_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace zepa::rpc
