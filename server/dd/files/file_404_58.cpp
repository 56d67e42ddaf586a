#include "common/dd_numbers.h"
#include "server/dd/files/files.h"
#include "server/dd/files/status_history.h"

namespace zepa::dd::files {

// The dated activations and inactivations of a team.
FileDef File_404_58() {
  return StatusHistoryFile({dd_numbers::team_history::kFile, "TEAM HISTORY", "TEAM",
                            dd_numbers::team::kFile, "The team whose status changes."});
}

}  // namespace zepa::dd::files
