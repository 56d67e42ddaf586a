#include "server/store/locks.h"

#include <algorithm>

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

}  // namespace

size_t LockTable::size() const {
  std::lock_guard lock(mutex_);
  return held_.size();
}

bool LockTable::FreeFor(uint64_t owner, const GlobalRef& ref, const std::string& key) const {
  for (size_t n = 0; n < ref.subscripts.size(); ++n) {
    auto it = held_.find(LockKey(ref, n));
    if (it != held_.end() && it->second != owner) return false;
  }
  std::string end = SubtreeEnd(key);
  for (auto it = held_.lower_bound(key); it != held_.end() && it->first < end; ++it)
    if (it->second != owner) return false;
  return true;
}

bool LockTable::FreeFor(uint64_t owner, const GlobalRef& ref) const {
  std::lock_guard lock(mutex_);
  return FreeFor(owner, ref, LockKey(ref, ref.subscripts.size()));
}

bool LockTable::Lock(uint64_t owner, const GlobalRef& ref, std::chrono::milliseconds timeout) {
  if (!IsName(ref.name)) throw GlobalRefError("Bad global name: " + ref.name);
  std::string key = LockKey(ref, ref.subscripts.size());
  // Waits are kept within a day so that the deadline cannot overflow the clock.
  timeout = std::clamp(timeout, std::chrono::milliseconds::zero(),
                       std::chrono::milliseconds(std::chrono::hours(24)));
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  if (!released_.wait_until(lock, deadline, [&] { return FreeFor(owner, ref, key); })) return false;
  held_.emplace(std::move(key), owner);
  return true;
}

bool LockTable::Unlock(uint64_t owner, const GlobalRef& ref) {
  std::lock_guard lock(mutex_);
  auto it = held_.find(LockKey(ref, ref.subscripts.size()));
  if (it == held_.end() || it->second != owner) return false;
  held_.erase(it);
  released_.notify_all();
  return true;
}

void LockTable::UnlockAll(uint64_t owner) {
  std::lock_guard lock(mutex_);
  std::erase_if(held_, [&](const auto& entry) { return entry.second == owner; });
  released_.notify_all();
}

LockOwner::LockOwner(LockTable& table) : table_(table) {
  std::lock_guard lock(table.mutex_);
  id_ = table.next_owner_++;
}

LockOwner::~LockOwner() {
  table_.UnlockAll(id_);
}

bool LockOwner::Lock(const GlobalRef& ref, std::chrono::milliseconds timeout) {
  return table_.Lock(id_, ref, timeout);
}

bool LockOwner::Unlock(const GlobalRef& ref) {
  return table_.Unlock(id_, ref);
}

bool LockOwner::FreeOfOthers(const GlobalRef& ref) const { return table_.FreeFor(id_, ref); }

}  // namespace zepa::store
