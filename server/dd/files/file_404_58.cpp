#include "server/dd/files/files.h"
#include "server/dd/files/status_history.h"

namespace zepa::dd::files {

// The dated activations and inactivations of a team.
FileDef File_404_58() {
  return StatusHistoryFile(
      {"404.58", "TEAM HISTORY", "TEAM", "404.51", "The team whose status changes."});
}

}  // namespace zepa::dd::files
