// Records a seeded site wants held for the whole run of the server, as if another user were
// editing them: the demo keeps one team locked so that a user can see the window's refusal.
// The seed notes each record's lock reference under ^ZEPA("HELD LOCK"), with the name of the
// user said to hold it; the server takes those locks at start, each with an owner of its own
// under that name, which no session can release.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/store/database.h"
#include "server/store/globals.h"
#include "server/store/locks.h"

namespace zepa::seed {

// Notes the lock reference ("^SCTM(404.51,19)") to be held by `holder` ("OKAFOR,SAMUEL").
void NoteHeldLock(store::Globals& globals, const std::string& reference, const std::string& holder);

// Takes every noted lock; the locks are held while the returned owners live.
std::vector<std::unique_ptr<store::LockOwner>> HoldNotedLocks(store::Database& db,
                                                              store::LockTable& locks);

}  // namespace zepa::seed
