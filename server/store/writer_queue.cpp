#include "server/store/writer_queue.h"

namespace zepa::store {

WriterQueue::Turn::Turn(WriterQueue& queue) : queue_(queue) {
  std::unique_lock lock(queue_.mutex_);
  if (!queue_.busy_) {
    queue_.busy_ = true;
    return;
  }
  Waiter me;
  queue_.waiting_.push_back(&me);
  me.called.wait(lock, [&] { return me.its_turn; });
}

WriterQueue::Turn::~Turn() {
  std::lock_guard lock(queue_.mutex_);
  if (queue_.waiting_.empty()) {
    queue_.busy_ = false;
    return;
  }
  // The turn passes straight to the next writer; the queue stays busy.
  Waiter* next = queue_.waiting_.front();
  queue_.waiting_.pop_front();
  next->its_turn = true;
  next->called.notify_one();
}

}  // namespace zepa::store
