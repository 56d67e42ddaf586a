// A session signed on as a fixture user with the application context open, for calling the
// application's procedures over loopback.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/server/protocol/raw_session.h"

namespace zepa::test {

inline constexpr const char* kAppContext = "SCMC ZEPA GUI WORKSTATION";

// A list parameter with quoted subscripts ("\"ROOT\""), in the order given.
wire::Param Named(std::initializer_list<std::pair<std::string, std::string>> values);

class AppSession : public RawSession {
 public:
  // Signs on as `user` and opens the application context (unless `open_context` is false).
  AppSession(const ServerProcess& server, std::string_view user, bool open_context = true);

  // Line 0 of the answer; throws when the call is refused or fails.
  std::string First(std::string_view procedure, std::vector<wire::Param> params = {});
  // The procedure error (without the 0x18) the call answers; throws when it answers data.
  std::string ErrorOf(std::string_view procedure, std::vector<wire::Param> params = {});
};

}  // namespace zepa::test
