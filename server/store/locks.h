// Locks on global references, held in memory by sessions. As in M, a lock on a node covers its
// whole subtree: it is refused while another owner holds the node, one of its ancestors or one
// of its descendants. A lock is re-entrant for its owner and not counted: locking a node it
// already holds succeeds at once, and one unlock frees it (windows lock a record again when
// they reload it and unlock it once when they leave it).
//
// A wait for a lock ends as soon as the node is free (every release wakes the waiters), when
// its time-out passes (never more than the table's longest wait), when the owner's client
// closes its connection or when the server stops.
#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "server/store/global_ref.h"

namespace zepa::store {

class LockOwner;

// What else ends an owner's waits: the client's connection closing (`hangup_fd`) and the
// server's stop descriptor turning readable (`stop_fd`); -1 for none.
struct WaitEnds {
  int hangup_fd = -1;
  int stop_fd = -1;
};

// The locks of the whole server. It must outlive every LockOwner made on it.
class LockTable {
 public:
  // Clients ask for 5 or 10 seconds; nobody is kept waiting past this, well within the time
  // limit of a client's call.
  static constexpr std::chrono::milliseconds kLongestWait{20000};

  explicit LockTable(std::chrono::milliseconds longest_wait = kLongestWait)
      : longest_wait_(longest_wait) {}
  LockTable(const LockTable&) = delete;
  LockTable& operator=(const LockTable&) = delete;

  // The number of nodes locked, by anyone.
  size_t size() const;
  // The number of lock calls waiting for a node.
  size_t waiting() const;

 private:
  friend class LockOwner;
  bool Lock(uint64_t owner, const WaitEnds& ends, const GlobalRef& ref,
            std::chrono::milliseconds timeout, std::string* in_the_way);
  bool Unlock(uint64_t owner, const GlobalRef& ref);
  void UnlockAll(uint64_t owner);
  // The first other owner holding the node, an ancestor or a descendant; 0 when there is none.
  uint64_t InTheWay(uint64_t owner, const GlobalRef& ref, const std::string& key) const;
  bool FreeFor(uint64_t owner, const GlobalRef& ref) const;
  // The name of whoever keeps `owner` out of `ref`, for a refused lock.
  void NameInTheWay(uint64_t owner, const GlobalRef& ref, const std::string& key,
                    std::string* in_the_way) const;
  // Called with mutex_ held, after a release.
  void WakeWaiters();

  const std::chrono::milliseconds longest_wait_;
  mutable std::mutex mutex_;
  std::map<std::string, uint64_t> held_;   // lock key -> owner
  std::map<uint64_t, std::string> names_;  // owner -> holder's name, for owners that gave one
  std::list<int> waiters_;                 // the wake-up descriptor of each waiting call
  uint64_t next_owner_ = 1;
};

// A session's hold on its locks. Whatever way the session ends, dropping the owner frees every
// lock it holds.
class LockOwner {
 public:
  explicit LockOwner(LockTable& table, WaitEnds ends = {});
  LockOwner(const LockOwner&) = delete;
  LockOwner& operator=(const LockOwner&) = delete;
  ~LockOwner();

  // The name other owners are told when this owner's locks keep them out (the signed-on user).
  void SetHolder(std::string name);
  // Locks the node, waiting up to `timeout` for other owners to let go. True when held. When
  // refused, `in_the_way` (if given) gets the name of an owner holding it, empty for none.
  bool Lock(const GlobalRef& ref, std::chrono::milliseconds timeout,
            std::string* in_the_way = nullptr);
  // Frees the node; false when this owner did not hold it.
  bool Unlock(const GlobalRef& ref);
  // True when no other owner holds the node, one of its ancestors or one of its descendants
  // (a filing that must not write into a record another session is editing asks this).
  bool FreeOfOthers(const GlobalRef& ref) const;

 private:
  LockTable& table_;
  WaitEnds ends_;
  uint64_t id_;
};

}  // namespace zepa::store
