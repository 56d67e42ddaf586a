// A filing that keeps what it was to send when the server refuses it: the filer forgets its
// pending changes after every filing, so a refused one would leave nothing for the retry (a new
// record would then be filed without the fields queued when it was begun).
#pragma once

class TFMFiler;

namespace zepa::session {

// Files everything pending on the filer; true when it was filed (or nothing was pending). On a
// refusal the same changed controls and queued lines are pending again afterwards.
bool UpdateKeepingChanges(TFMFiler& filer);

}  // namespace zepa::session
