/*
 * Stores each noted lock as one node, with the reference text as its last subscript and the holder
 * as its value, then walks those subscripts at start to turn each back into a lock.
 */
#include "server/seed/held_locks.h"

#include <chrono>

#include "server/store/global_ref.h"

namespace zepa::seed {
namespace {

const store::GlobalRef kHeld{"ZEPA", {"HELD LOCK"}};

}  // namespace

void NoteHeldLock(store::Globals& globals, const std::string& reference,
                  const std::string& holder) {
  // Noting the same reference again replaces its holder, so one reference never yields two owners.
  globals.Set(kHeld.Child(reference), holder);
}

std::vector<std::unique_ptr<store::LockOwner>> HoldNotedLocks(store::Database& db,
                                                              store::LockTable& locks) {
  std::vector<std::unique_ptr<store::LockOwner>> owners;
  store::Database::Lease lease = db.Acquire();
  store::Globals globals(*lease);
  // The empty subscript starts the walk before the first reference; an empty result ends it.
  for (std::string ref = globals.Order(kHeld.Child(""), 1); !ref.empty();
       ref = globals.Order(kHeld.Child(ref), 1)) {
    auto& owner = owners.emplace_back(std::make_unique<store::LockOwner>(locks));
    owner->SetHolder(globals.Get(kHeld.Child(ref)).value_or(""));
    owner->Lock(store::ParseGlobalRef(ref), std::chrono::milliseconds(0));
  }
  return owners;
}

}  // namespace zepa::seed
