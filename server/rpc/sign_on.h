// Signing a session on as a user, shared by the code sign-on and the token sign-on.
#pragma once

#include "server/auth/user_store.h"
#include "server/rpc/dispatcher.h"

namespace zepa::rpc {

// The session is now `u`'s, in the user's starting division.
void SignOn(const Request& req, const auth::User& u);

// True when the server offers single sign-on: proxies are named and their key is known.
inline bool SingleSignOnOffered(const Settings& s) {
  return !s.sso_proxies.empty() && !s.sso_key.empty();
}

}  // namespace zepa::rpc
