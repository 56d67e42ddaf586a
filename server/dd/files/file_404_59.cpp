#include "server/dd/files/files.h"
#include "server/dd/files/status_history.h"

namespace zepa::dd::files {

// The dated activations and inactivations of a position.
FileDef File_404_59() {
  return StatusHistoryFile(
      {"404.59", "POSITION HISTORY", "POSITION", "404.57", "The position whose status changes."});
}

}  // namespace zepa::dd::files
