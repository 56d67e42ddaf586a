/*
 * Keeps account mappings, one-time tokens and seen proxy requests in three SQL tables. IssueToken
 * returns random text but stores its digest, so RedeemToken hashes the text it is given and looks
 * that up. The account in a redeemed mapping grant is what MapAccount files, and MappedUser then
 * finds the user for that account's later requests.
 */
#include "server/rpc/sso_store.h"

#include "common/sso/proxy_key.h"
#include "server/store/transaction.h"

namespace zepa::rpc::sso {

void CreateTables(store::Connection& c) {
  c.Execute(
      "CREATE TABLE IF NOT EXISTS sso_mapping (account TEXT PRIMARY KEY, duz INTEGER NOT NULL)");
  c.Execute(
      "CREATE TABLE IF NOT EXISTS sso_token (digest BLOB PRIMARY KEY, kind INTEGER NOT NULL, "
      "account TEXT NOT NULL, duz INTEGER NOT NULL, expires INTEGER NOT NULL)");
  c.Execute(
      "CREATE TABLE IF NOT EXISTS sso_request (nonce TEXT PRIMARY KEY, expires INTEGER NOT NULL)");
}

bool FreshRequest(store::Connection& c, std::string_view nonce, int64_t expires,
                  int64_t forget_before) {
  c.Prepare("DELETE FROM sso_request WHERE expires < ?1").BindInt(1, forget_before).Run();
  // Counted after the DELETE, so only the INSERT can raise the total; a nonce already stored is
  // ignored and leaves it as it was.
  int64_t before = c.TotalChanges();
  c.Prepare("INSERT OR IGNORE INTO sso_request (nonce, expires) VALUES (?1, ?2)")
      .BindText(1, nonce)
      .BindInt(2, expires)
      .Run();
  return c.TotalChanges() > before;
}

std::string IssueToken(store::Connection& c, TokenKind kind, const Grant& grant, int64_t expires) {
  std::string token = zepa::sso::RandomHex(32);
  // Old rows go once their expiry lies more than a day (86400 seconds) before the new token's
  // expiry.
  c.Prepare("DELETE FROM sso_token WHERE expires < ?1").BindInt(1, expires - 86400).Run();
  c.Prepare("INSERT INTO sso_token (digest, kind, account, duz, expires) VALUES (?1,?2,?3,?4,?5)")
      .BindBlob(1, zepa::sso::Digest(token))
      .BindInt(2, int64_t(kind))
      .BindText(3, grant.account)
      .BindInt(4, grant.duz)
      .BindInt(5, expires)
      .Run();
  return token;
}

std::optional<Grant> RedeemToken(store::Connection& c, TokenKind kind, std::string_view token,
                                 int64_t now) {
  std::string digest = zepa::sso::Digest(token);
  store::Transaction t(c);
  Grant grant;
  bool good = false;
  {
    auto s = c.Prepare("SELECT kind, account, duz, expires FROM sso_token WHERE digest = ?1");
    s.BindBlob(1, digest);
    if (!s.Step()) return std::nullopt;
    good = s.Int(0) == int64_t(kind) && now < s.Int(3);
    grant = {std::string(s.Text(1)), s.Int(2)};
  }
  // Runs even when good is false, so a token presented for the wrong use or too late is spent as
  // well.
  c.Prepare("DELETE FROM sso_token WHERE digest = ?1").BindBlob(1, digest).Run();
  t.Commit();
  if (!good) return std::nullopt;
  return grant;
}

std::optional<int64_t> MappedUser(store::Connection& c, std::string_view account) {
  auto s = c.Prepare("SELECT duz FROM sso_mapping WHERE account = ?1");
  s.BindText(1, account);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

void MapAccount(store::Connection& c, std::string_view account, int64_t duz) {
  // The account is the primary key, so mapping it again replaces its user; one user may have
  // several accounts.
  c.Prepare("INSERT OR REPLACE INTO sso_mapping (account, duz) VALUES (?1, ?2)")
      .BindText(1, account)
      .BindInt(2, duz)
      .Run();
}

}  // namespace zepa::rpc::sso
