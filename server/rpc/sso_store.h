// What single sign-on keeps in the database: which workstation account stands for which user,
// the tokens handed out and not yet used, and the proxy requests already seen. Tokens are kept
// as their SHA-256 digests only; each can be used once, before it expires.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/database.h"

namespace zepa::rpc::sso {

// A token's use: signing on, or mapping the workstation account to the user signed on.
enum class TokenKind { SignOn = 1, Mapping = 2 };

struct Grant {
  std::string account;  // the workstation account
  int64_t duz = 0;      // the user, for a sign-on token
};

// Creates the tables when they are missing.
void CreateTables(store::Connection& c);

// False when the request `nonce` was seen already; requests older than `forget_before` (Unix
// seconds) are forgotten.
bool FreshRequest(store::Connection& c, std::string_view nonce, int64_t expires,
                  int64_t forget_before);
// A new token for `grant`, good until `expires` (Unix seconds).
std::string IssueToken(store::Connection& c, TokenKind kind, const Grant& grant, int64_t expires);
// Takes the token: it is gone afterwards whatever the answer. The grant when the token is of
// `kind` and was still good at `now`.
std::optional<Grant> RedeemToken(store::Connection& c, TokenKind kind, std::string_view token,
                                 int64_t now);

std::optional<int64_t> MappedUser(store::Connection& c, std::string_view account);
void MapAccount(store::Connection& c, std::string_view account, int64_t duz);

}  // namespace zepa::rpc::sso
