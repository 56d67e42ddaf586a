// Text in capitals, as names are stored and codes are matched.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace zepa::dd {

inline std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace zepa::dd
