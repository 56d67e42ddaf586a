// "PROGRAM --help" and "PROGRAM --version", each alone on the command line, as every program
// answers them: the usage or "PROGRAM VERSION" on standard output, and exit status 0.
#pragma once

#include <optional>
#include <string_view>

namespace zepa {

// The exit status when the command line asks for help or the version (after printing it);
// nothing otherwise.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view usage);

}  // namespace zepa
