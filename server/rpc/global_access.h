// The global references clients name ("SC GLOBAL NODE", "SC GLOBAL NODE COUNT", "SC LOCK/UNLOCK
// NODE"). A client may read only the nodes of the files this server serves: whatever else the
// store holds is not the client's to see.
#pragma once

#include <string_view>

#include "server/dd/dictionary.h"
#include "server/rpc/dispatcher.h"
#include "server/store/global_ref.h"

namespace zepa::rpc {

// True when `ref` lies at or below the global root of a top-level file of `dd`.
bool WithinServedFiles(const dd::Dictionary& dd, const store::GlobalRef& ref);

// The reference `text` names (a closed reference, or a root such as "^SCTM(404.57," when
// `root` is set). Throws ParameterError when it is not one, or when `readable` is set and it
// lies outside the files of the standard dictionary.
store::GlobalRef ClientReference(const Request& req, std::string_view text, bool root,
                                 bool readable);

// The node `text` names for a lock: an entry of a file of the standard dictionary or a node
// within one, never a whole file or global, so that no client can stop the edits of everyone.
// Throws ParameterError otherwise.
store::GlobalRef LockableReference(const Request& req, std::string_view text);

}  // namespace zepa::rpc
