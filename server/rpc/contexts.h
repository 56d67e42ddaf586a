// The application contexts this server serves.
#pragma once

#include <string_view>

namespace zepa::rpc {

inline constexpr std::string_view kApplicationContext = "SCMC ZEPA GUI WORKSTATION";

inline bool ContextExists(std::string_view name) {
  return name == kApplicationContext;
}

}  // namespace zepa::rpc
