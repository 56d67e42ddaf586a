#include "server/store/writer_queue.h"

namespace zepa::store {

WriterQueue::Turn::Turn(WriterQueue& queue) : queue_(queue) {
  std::unique_lock lock(queue_.mutex_);
  uint64_t ticket = queue_.issued_++;
  queue_.turn_ended_.wait(lock, [&] { return queue_.serving_ == ticket; });
}

WriterQueue::Turn::~Turn() {
  {
    std::lock_guard lock(queue_.mutex_);
    ++queue_.serving_;
  }
  queue_.turn_ended_.notify_all();
}

}  // namespace zepa::store
