#include "common/dd_numbers.h"
#include "server/dd/files/files.h"
#include "server/dd/files/status_history.h"

namespace zepa::dd::files {

// The dated activations and inactivations of a position.
FileDef File_404_59() {
  return StatusHistoryFile({dd_numbers::position_history::kFile, "POSITION HISTORY", "POSITION",
                            dd_numbers::team_position::kFile,
                            "The position whose status changes."});
}

}  // namespace zepa::dd::files
