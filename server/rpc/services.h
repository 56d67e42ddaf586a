// What the procedures work with: the accounts, the cipher table shared with clients, the sign-on
// lock-out, the log and the server's settings.
#pragma once

#include <chrono>
#include <string>

#include "common/cipher.h"
#include "server/auth/user_store.h"
#include "server/net/log.h"
#include "server/rpc/lockout.h"

namespace zepa::rpc {

struct Settings {
  std::string server_name;  // shown by the client's sign-on window
  std::string volume = "ZEPA";
  std::string uci = "ZEPA";
  unsigned port = 0;
  int broker_timeout_seconds = 180;
  std::chrono::days verify_lifetime{90};
};

struct Services {
  auth::UserStore& users;
  const CipherTable& cipher;
  SignOnLockout& lockout;
  net::Log& log;
  Settings settings;
};

}  // namespace zepa::rpc
