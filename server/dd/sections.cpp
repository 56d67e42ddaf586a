/*
 * Writes errors and help as marked blocks whose headers carry line counts, so a reader can tell
 * where one entry ends and the next begins.
 */
#include "server/dd/sections.h"

namespace zepa::dd {

void AppendErrors(std::vector<std::string>& out, const std::vector<DdError>& errors) {
  if (errors.empty()) return;
  out.push_back("[BEGIN_diERRORS]");
  for (const DdError& e : errors) {
    // The text count stands before the parameter count, though the parameter lines come first: one
    // text line and two parameters give 1 and 2 here, then three lines.
    out.push_back(e.number + "^" + std::to_string(e.text.size()) + "^" + e.file + "^" + e.iens +
                  "^" + e.field + "^" + std::to_string(e.params.size()));
    out.insert(out.end(), e.params.begin(), e.params.end());
    out.insert(out.end(), e.text.begin(), e.text.end());
  }
  out.push_back("[END_diERRORS]");
}

void AppendHelp(std::vector<std::string>& out, const std::vector<HelpEntry>& help) {
  if (help.empty()) return;
  out.push_back("[BEGIN_diHELP]");
  for (const HelpEntry& h : help) {
    out.push_back(h.file + "^" + h.field + "^" + h.flags + "^" + std::to_string(h.lines.size()));
    out.insert(out.end(), h.lines.begin(), h.lines.end());
  }
  out.push_back("[END_diHELP]");
}

}  // namespace zepa::dd
