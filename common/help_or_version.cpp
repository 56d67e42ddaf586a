/*
 * Answers a lone --help or --version; for any other command line it prints nothing and returns
 * nothing.
 */
#include "common/help_or_version.h"

#include <iostream>

#include "common/version.h"

namespace zepa {

std::optional<int> AnswerHelpOrVersion(int argc, char** argv, std::string_view program,
                                       std::string_view usage) {
  if (argc != 2) return std::nullopt;
  const std::string_view argument = argv[1];
  if (argument == "--help")
    std::cout << usage;
  else if (argument == "--version")
    std::cout << program << " " << kVersion << "\n";
  else
    return std::nullopt;
  // Flushing first lets a failed write, such as to a full disk, show as status 1.
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace zepa
