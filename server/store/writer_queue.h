// The writers of one database take turns, first come first served: a filing waits for the
// filings before it instead of failing when SQLite's busy timeout runs out. Readers never queue;
// in WAL mode they read the last commit while a writer works.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zepa::store {

class WriterQueue {
 public:
  // Holds the database for writing from when it is constructed (after every earlier turn has
  // ended) until it goes away.
  class Turn {
   public:
    explicit Turn(WriterQueue& queue);
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn();

   private:
    WriterQueue& queue_;
  };

 private:
  // One waiting writer; only the next in line is woken.
  struct Waiter {
    std::condition_variable called;
    bool its_turn = false;
  };

  std::mutex mutex_;
  bool busy_ = false;
  std::deque<Waiter*> waiting_;
};

}  // namespace zepa::store
