// "SC DELETE ENTRY": deleting the entry a client names by its file's global root, in one of the
// files the windows delete from (teams, positions, their histories, staff and preceptor
// assignments, patients' team and position assignments). The deletion
// goes through the filer, which holds the user to the file's keys and the delete key, keeps
// the indexes and refuses an entry that another session has locked. An entry that others
// still point to through an indexed pointer is not deleted: that would leave them pointing
// at nothing.
#pragma once

#include <string>
#include <string_view>

#include "server/rpc/app_call.h"

namespace zepa::rpc {

// True when the entry was deleted; otherwise the reason is noted in the session log.
bool DeleteEntry(AppCall& call, std::string_view root, std::string_view ien);

// The first file found whose entries point to entry `ien` of `file` through an indexed
// pointer, or null.
const dd::FileDef* PointedToBy(AppCall& call, const dd::FileDef& file, const std::string& ien);

}  // namespace zepa::rpc
