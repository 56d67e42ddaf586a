// The sections that any data-dictionary result may end with: errors and help.
#pragma once

#include <string>
#include <vector>

#include "server/dd/dd_error.h"

namespace zepa::dd {

struct HelpEntry {
  std::string file;
  std::string field;
  std::string flags;  // the help flags asked for ("?")
  std::vector<std::string> lines;
};

// "[BEGIN_diERRORS]", one block per error (header number^T^file^IENS^field^P, then the P
// parameter lines and the T text lines), "[END_diERRORS]". Nothing for no errors.
void AppendErrors(std::vector<std::string>& out, const std::vector<DdError>& errors);

// "[BEGIN_diHELP]", per entry a header file^field^flags^N and its N lines, "[END_diHELP]".
// Nothing for no entries.
void AppendHelp(std::vector<std::string>& out, const std::vector<HelpEntry>& help);

}  // namespace zepa::dd
