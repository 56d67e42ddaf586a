// The layout shared by the status-history files of teams and positions: one dated ACTIVE or
// INACTIVE entry per change, pointing at its owner.
#pragma once

#include <string>

#include "server/dd/file_def.h"

namespace zepa::dd::files {

struct HistoryOwner {
  std::string file_number;  // the history file, e.g. "404.58"
  std::string file_name;    // e.g. "TEAM HISTORY"
  std::string owner_field;  // name of the .01 field, e.g. "TEAM"
  std::string owner_file;   // the file the .01 field points to, e.g. "404.51"
  std::string owner_help;   // help of the .01 field
};

FileDef StatusHistoryFile(const HistoryOwner& owner);

}  // namespace zepa::dd::files
