// Single sign-on through an authentication proxy: the proxy's request for a token, signing on
// with a token, the sign-on's details, and mapping a workstation account to the user signed on.
//
// The proxy proves each request with the key it shares with this server; the answer is the line
// it hands its workstation: "0^^token^account" (sign on with the token), "1^^token^account" (no
// user is mapped to the account yet; the token maps it after a code sign-on) or "-1^why".
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/sso/proxy_key.h"
#include "server/rpc/procedures.h"
#include "server/rpc/sign_on.h"
#include "server/rpc/sso_store.h"

namespace zepa::rpc {
namespace {

// How far the time of a proxy request may be from this server's.
constexpr int64_t kRequestSkewSeconds = 60;
// A mapping token waits for the user to sign on with codes.
constexpr int64_t kMappingTokenSeconds = 15 * 60;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool Digits(std::string_view text) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// An account name as the proxy makes them: "user@machine".
bool PlainAccount(std::string_view account) {
  if (account.empty() || account.size() > 200) return false;
  for (char c : account)
    if (c == '^' || c == '|' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

constexpr const char* kNotOffered = "This server does not offer single sign-on.";

Reply ProxyRefusal(const Request& req, const std::string& why) {
  req.Note("proxy request refused: " + why);
  return Reply::Lines({"-1^" + why});
}

Reply ProxyRequest(const Request& req) {
  const Settings& s = req.services.settings;
  if (!SingleSignOnOffered(s)) return ProxyRefusal(req, kNotOffered);
  std::string account = req.Literal(0), time = req.Literal(1), nonce = req.Literal(2);
  std::string proof = req.Literal(3);
  if (!PlainAccount(account) || !Digits(time) || nonce.size() < 16 || nonce.size() > 64 ||
      !zepa::sso::SameProof(proof, zepa::sso::RequestProof(s.sso_key, account, time, nonce)))
    return ProxyRefusal(req, "The proxy's request could not be verified.");
  int64_t now = Now(), sent = std::atoll(time.c_str());
  if (sent < now - kRequestSkewSeconds || sent > now + kRequestSkewSeconds)
    return ProxyRefusal(req, "The proxy's clock differs too much from the server's.");
  auto lease = req.services.db.Acquire();
  if (!sso::FreshRequest(*lease, nonce, sent + kRequestSkewSeconds, now - kRequestSkewSeconds))
    return ProxyRefusal(req, "The proxy's request was sent twice.");
  if (auto duz = sso::MappedUser(*lease, account); duz && req.services.users.Find(*duz)) {
    std::string token = sso::IssueToken(*lease, sso::TokenKind::SignOn, {account, *duz},
                                        now + s.sso_token_life.count());
    req.Note("sign-on token issued for " + account + " (user " + std::to_string(*duz) + ")");
    return Reply::Lines({"0^^" + token + "^" + account});
  }
  std::string token =
      sso::IssueToken(*lease, sso::TokenKind::Mapping, {account, 0}, now + kMappingTokenSeconds);
  req.Note("no user is mapped to " + account + "; mapping token issued");
  return Reply::Lines({"1^^" + token + "^" + account});
}

Reply TokenSignonSetup(const Request& req) {
  const Settings& s = req.services.settings;
  SessionState& session = req.session;
  session.SignOff();
  std::vector<std::string> lines = {s.server_name, s.volume, "", std::to_string(s.port), "0", "0"};
  // Without single sign-on no token was ever issued (nor are there tables that keep them).
  if (!SingleSignOnOffered(s)) {
    req.Note("token sign-on refused: single sign-on is not offered");
    return Reply::Lines(std::move(lines));
  }
  auto lease = req.services.db.Acquire();
  auto grant = sso::RedeemToken(*lease, sso::TokenKind::SignOn, req.Literal(0), Now());
  auto user = grant ? req.services.users.Find(grant->duz) : std::nullopt;
  if (!user) {
    req.Note("token sign-on refused: the token is unknown, used or expired");
    return Reply::Lines(std::move(lines));
  }
  SignOn(req, *user);
  req.Note("signed on by token for " + grant->account);
  lines[2] = s.uci;
  lines[5] = "1";
  return Reply::Lines(std::move(lines));
}

Reply SignonDetails(const Request& req) {
  if (!req.session.duz) return Reply::Lines({"0", "", "", "Not signed on."});
  auth::User u = req.SignedOnUser();
  return Reply::Lines({std::to_string(u.duz), u.name, "", ""});
}

Reply MapToken(const Request& req) {
  auth::User u = req.SignedOnUser();
  if (!SingleSignOnOffered(req.services.settings)) return Reply::Lines({"0", kNotOffered});
  auto lease = req.services.db.Acquire();
  auto grant = sso::RedeemToken(*lease, sso::TokenKind::Mapping, req.Literal(0), Now());
  if (!grant) {
    req.Note("mapping refused: the token is unknown, used or expired");
    return Reply::Lines({"0", "The mapping token is unknown, used or expired."});
  }
  sso::MapAccount(*lease, grant->account, u.duz);
  req.Note(grant->account + " mapped to user " + std::to_string(u.duz));
  return Reply::Lines({"1"});
}

const Procedure kProcedures[] = {
    {"XUES PROXY REQUEST", ProxyRequest, Need::Nothing},
    {"XUES SIGNON SETUP", TokenSignonSetup, Need::Nothing},
    {"XUES GET SIGNON DETAILS", SignonDetails, Need::Nothing},
    {"XUES TOKEN", MapToken},
};

}  // namespace

std::span<const Procedure> XuesProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
