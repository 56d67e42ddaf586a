// The writers of one database take turns: a filing waits for the filing in hand, however long it
// takes, instead of failing when SQLite's busy timeout runs out. The waiters queue on one mutex;
// the turn goes to whichever waiter runs first rather than strictly in order, which keeps the
// database busy on a loaded machine (see bench/bench_writers). Readers never queue; in WAL mode
// they read the last commit while a writer works.
#pragma once

#include <mutex>

namespace zepa::store {

class WriterQueue {
 public:
  // Holds the database for writing from when it is constructed until it goes away.
  class Turn {
   public:
    explicit Turn(WriterQueue& queue) : lock_(queue.mutex_) {}

   private:
    std::unique_lock<std::mutex> lock_;
  };

 private:
  std::mutex mutex_;
};

}  // namespace zepa::store
