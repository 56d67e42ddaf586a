/*
 * Notes each lock reference as a subscript with an empty value, so a repeat adds no second entry,
 * and later walks those subscripts to request each lock through one owner.
 */
#include "server/seed/held_locks.h"

#include <chrono>

#include "server/store/global_ref.h"

namespace zepa::seed {
namespace {

const store::GlobalRef kHeld{"ZEPA", {"HELD LOCK"}};

}  // namespace

void NoteHeldLock(store::Globals& globals, const std::string& reference) {
  globals.Set(kHeld.Child(reference), "");
}

std::unique_ptr<store::LockOwner> HoldNotedLocks(store::Database& db, store::LockTable& locks) {
  auto owner = std::make_unique<store::LockOwner>(locks);
  store::Database::Lease lease = db.Acquire();
  store::Globals globals(*lease);
  // The empty subscript starts the walk before the first child, and an empty result ends it.
  for (std::string ref = globals.Order(kHeld.Child(""), 1); !ref.empty();
       ref = globals.Order(kHeld.Child(ref), 1))
    owner->Lock(store::ParseGlobalRef(ref), std::chrono::milliseconds(0));
  return owner;
}

}  // namespace zepa::seed
