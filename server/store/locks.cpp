#include "server/store/locks.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "server/store/collation.h"

namespace zepa::store {

namespace {

// The name and the subscripts' key, so that a node's subtree is one range of the map. Names
// never hold a 0x00 byte, so one name's range never reaches into another's.
std::string LockKey(const GlobalRef& ref, size_t subscripts) {
  std::string key = ref.name;
  key += '\x00';
  for (size_t i = 0; i < subscripts; ++i) AppendSubscriptKey(key, ref.subscripts[i]);
  return key;
}

enum class Woken { Released, Ended, TimedOut };

// Waits until `wake` is signalled (it is then reset), the wait's ends say stop, or the
// deadline passes.
Woken WaitForWake(int wake, const WaitEnds& ends, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Woken::TimedOut;
    // poll leaves out descriptors below zero, so an owner without ends waits on `wake` alone.
    pollfd fds[3] = {{wake, POLLIN, 0}, {ends.hangup_fd, POLLRDHUP, 0}, {ends.stop_fd, POLLIN, 0}};
    int n = poll(fds, 3, static_cast<int>(left.count()));
    if (n < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
    if (n <= 0) continue;
    if (fds[1].revents || fds[2].revents) return Woken::Ended;
    uint64_t count;
    while (read(wake, &count, sizeof count) < 0 && errno == EINTR) {
    }
    return Woken::Released;
  }
}

}  // namespace

size_t LockTable::size() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

size_t LockTable::waiting() const {
  std::lock_guard lock(mutex_);
  return waiters_.size();
}

uint64_t LockTable::InTheWay(uint64_t owner, const GlobalRef& ref, const std::string& key) const {
  for (size_t n = 0; n < ref.subscripts.size(); ++n) {
    auto it = held_.find(LockKey(ref, n));
    if (it != held_.end() && it->second != owner) return it->second;
  }
  std::string end = SubtreeEnd(key);
  for (auto it = held_.lower_bound(key); it != held_.end() && it->first < end; ++it)
    if (it->second != owner) return it->second;
  return 0;
}

bool LockTable::FreeFor(uint64_t owner, const GlobalRef& ref) const {
  std::lock_guard lock(mutex_);
  return InTheWay(owner, ref, LockKey(ref, ref.subscripts.size())) == 0;
}

void LockTable::NameInTheWay(uint64_t owner, const GlobalRef& ref, const std::string& key,
                             std::string* in_the_way) const {
  if (!in_the_way) return;
  auto name = names_.find(InTheWay(owner, ref, key));
  *in_the_way = name == names_.end() ? std::string() : name->second;
}

void LockTable::WakeWaiters() {
  const uint64_t one = 1;
  for (int wake : waiters_)
    while (write(wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool LockTable::Lock(uint64_t owner, const WaitEnds& ends, const GlobalRef& ref,
                     std::chrono::milliseconds timeout, std::string* in_the_way) {
  if (!IsName(ref.name)) throw GlobalRefError("Bad global name: " + ref.name);
  std::string key = LockKey(ref, ref.subscripts.size());
  timeout = std::clamp(timeout, std::chrono::milliseconds::zero(), longest_wait_);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  if (InTheWay(owner, ref, key) == 0) {
    held_.emplace(std::move(key), owner);
    return true;
  }
  if (timeout.count() == 0) {
    NameInTheWay(owner, ref, key, in_the_way);
    return false;
  }

  // Registered while the table is locked, so no release between the check above and the wait
  // goes unseen. The registration ends, with the table locked again, however the wait ends.
  int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
  // A wait that throws leaves the table unlocked: it is locked again before the erase, which
  // races the wakes of other threads otherwise.
  struct Registration {
    std::unique_lock<std::mutex>& lock;
    std::list<int>& list;
    std::list<int>::iterator at;
    ~Registration() {
      if (!lock.owns_lock()) lock.lock();
      close(*at);
      list.erase(at);
    }
  } registration{lock, waiters_, waiters_.insert(waiters_.end(), wake)};
  for (;;) {
    lock.unlock();
    Woken woken = WaitForWake(wake, ends, deadline);
    lock.lock();
    if (woken == Woken::Ended) return false;
    if (InTheWay(owner, ref, key) == 0) {
      held_.emplace(std::move(key), owner);
      return true;
    }
    if (woken == Woken::TimedOut) {
      NameInTheWay(owner, ref, key, in_the_way);
      return false;
    }
  }
}

bool LockTable::Unlock(uint64_t owner, const GlobalRef& ref) {
  std::lock_guard lock(mutex_);
  auto it = held_.find(LockKey(ref, ref.subscripts.size()));
  if (it == held_.end() || it->second != owner) return false;
  held_.erase(it);
  WakeWaiters();
  return true;
}

void LockTable::UnlockAll(uint64_t owner) {
  std::lock_guard lock(mutex_);
  if (std::erase_if(held_, [&](const auto& entry) { return entry.second == owner; }) > 0)
    WakeWaiters();
}

LockOwner::LockOwner(LockTable& table, WaitEnds ends) : table_(table), ends_(ends) {
  std::lock_guard lock(table.mutex_);
  id_ = table.next_owner_++;
}

LockOwner::~LockOwner() {
  table_.UnlockAll(id_);
  std::lock_guard lock(table_.mutex_);
  table_.names_.erase(id_);
}

void LockOwner::SetHolder(std::string name) {
  std::lock_guard lock(table_.mutex_);
  table_.names_[id_] = std::move(name);
}

bool LockOwner::Lock(const GlobalRef& ref, std::chrono::milliseconds timeout,
                     std::string* in_the_way) {
  return table_.Lock(id_, ends_, ref, timeout, in_the_way);
}

bool LockOwner::Unlock(const GlobalRef& ref) {
  return table_.Unlock(id_, ref);
}

bool LockOwner::FreeOfOthers(const GlobalRef& ref) const {
  return table_.FreeFor(id_, ref);
}

}  // namespace zepa::store
