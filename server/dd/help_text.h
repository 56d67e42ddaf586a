// The help a field gives: "?" its short help and, for a set of codes, the choices; "??" also
// its description and limits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/dd/file_def.h"

namespace zepa::dd {

std::vector<std::string> FieldHelp(const Field& field, std::string_view flags);

}  // namespace zepa::dd
