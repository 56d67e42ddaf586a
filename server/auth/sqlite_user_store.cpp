/*
 * Keeps user accounts in SQLite tables and answers the sign-on questions from them. CheckCodes and
 * ChangeVerify both read the stored hash through LoadVerify, which holds the mutex only for that
 * read, so the slow hashing that checks a code runs without blocking other sessions. StoreVerify
 * and DivisionIen take no lock themselves and must be called with mutex_ held, as ChangeVerify and
 * Add do.
 */
#include "server/auth/sqlite_user_store.h"

#include <functional>
#include <stdexcept>

#include "server/auth/codes.h"

namespace zepa::auth {
namespace {

// Runs at every start. IF NOT EXISTS leaves a table that is already there as it is, so a column
// added here does not reach an existing database. UNIQUE on access_digest means a look-up by
// access code finds at most one account.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS auth_user(
  duz INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  full_name TEXT NOT NULL,
  title TEXT NOT NULL,
  service TEXT NOT NULL,
  language TEXT NOT NULL,
  timeout_seconds INTEGER NOT NULL,
  access_digest BLOB NOT NULL UNIQUE,
  verify_salt BLOB NOT NULL,
  verify_hash BLOB NOT NULL,
  verify_iterations INTEGER NOT NULL,
  verify_expires INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS auth_division(
  ien INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  station TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS auth_user_division(
  duz INTEGER NOT NULL REFERENCES auth_user,
  ien INTEGER NOT NULL REFERENCES auth_division,
  is_default INTEGER NOT NULL,
  PRIMARY KEY(duz, ien));
CREATE TABLE IF NOT EXISTS auth_user_key(
  duz INTEGER NOT NULL REFERENCES auth_user,
  key TEXT NOT NULL,
  PRIMARY KEY(duz, key));
CREATE TABLE IF NOT EXISTS auth_user_context(
  duz INTEGER NOT NULL REFERENCES auth_user,
  context TEXT NOT NULL,
  PRIMARY KEY(duz, context));
CREATE TABLE IF NOT EXISTS auth_user_message(
  duz INTEGER NOT NULL REFERENCES auth_user,
  line INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY(duz, line));
)sql";

// Whole seconds since the clock's epoch, the unit of verify_expires. The fraction is dropped:
// 1000.9 seconds become 1000.
int64_t Seconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Hashing the verify code of an account that does not exist costs as much as of one that does,
// so the answer time does not tell which access codes are in use.
const std::string& DecoySalt() {
  // Drawn once, at the first miss, and kept for the life of the process.
  static const std::string salt = RandomBytes(kSaltBytes);
  return salt;
}

}  // namespace

SqliteUserStore::SqliteUserStore(const std::string& path) : db_(path) {
  db_.Exec(kSchema);
}

// `where` is pasted into the SQL text, so it must be a literal with a ? for the value, which
// `bind` then supplies. Takes mutex_ itself: a caller that already holds it would deadlock, since
// std::mutex is not recursive.
std::optional<SqliteUserStore::StoredVerify> SqliteUserStore::LoadVerify(
    const char* where, const std::function<void(Statement&)>& bind) {
  std::lock_guard lock(mutex_);
  Statement s = db_.Prepare(
      std::string("SELECT duz, verify_salt, verify_hash, verify_iterations, verify_expires, "
                  "access_digest FROM auth_user WHERE ") +
      where);
  bind(s);
  if (!s.Step()) return std::nullopt;
  // The values follow the member order of StoredVerify, not the column order: access_digest is
  // column 5 but the fourth member.
  return StoredVerify{s.Int(0), s.Text(1), s.Text(2), s.Text(5), static_cast<int>(s.Int(3)),
                      s.Int(4)};
}

// An unknown access code and a wrong verify code give the same answer, NoMatch with duz 0, so the
// caller cannot tell which of the two failed.
CodeResult SqliteUserStore::CheckCodes(std::string_view access, std::string_view verify) {
  std::string digest = AccessCodeDigest(access);
  auto stored = LoadVerify("access_digest = ?", [&](Statement& s) { s.BindBlob(1, digest); });
  if (!stored) {
    VerifyCodeHash(verify, DecoySalt(), kVerifyHashIterations);
    return {};
  }
  // Hashes with the iteration count stored in the row, not the constant, so codes filed under
  // another count still match after kVerifyHashIterations changes.
  if (!ConstantTimeEqual(VerifyCodeHash(verify, stored->salt, stored->iterations), stored->hash))
    return {};
  // Looked at only once the code has matched, so Expired also means the verify code was right. A
  // code that expires at second 1000 is valid at 999 and expired at 1000.
  bool expired = stored->expires <= Seconds(Clock::now());
  return {expired ? CodeCheck::Expired : CodeCheck::Valid, stored->duz};
}

// Expiry is not checked here, so a user whose code has run out can still replace it. An unknown
// duz is answered like a wrong code.
VerifyChange SqliteUserStore::ChangeVerify(int64_t duz, std::string_view current,
                                           std::string_view new_code, Clock::time_point expires) {
  auto stored = LoadVerify("duz = ?", [&](Statement& s) { s.Bind(1, duz); });
  if (!stored ||
      !ConstantTimeEqual(VerifyCodeHash(current, stored->salt, stored->iterations), stored->hash))
    return VerifyChange::WrongCurrent;
  // The access code exists only as a digest, so the new code is digested the same way to compare
  // the two.
  if (ConstantTimeEqual(AccessCodeDigest(new_code), stored->access_digest))
    return VerifyChange::SameAsAccess;
  // Taken only now because LoadVerify locks the same mutex.
  std::lock_guard lock(mutex_);
  StoreVerify(duz, new_code, expires);
  return VerifyChange::Changed;
}

// A fresh salt each time gives the same code a different hash. Salt, hash and iteration count must
// change together, or the code no longer verifies.
void SqliteUserStore::StoreVerify(int64_t duz, std::string_view verify, Clock::time_point expires) {
  std::string salt = RandomBytes(kSaltBytes);
  db_.Prepare(
         "UPDATE auth_user SET verify_salt = ?, verify_hash = ?, verify_iterations = ?, "
         "verify_expires = ? WHERE duz = ?")
      .BindBlob(1, salt)
      .BindBlob(2, VerifyCodeHash(verify, salt, kVerifyHashIterations))
      .Bind(3, int64_t{kVerifyHashIterations})
      .Bind(4, Seconds(expires))
      .Bind(5, duz)
      .Run();
}

std::optional<User> SqliteUserStore::Find(int64_t duz) {
  std::lock_guard lock(mutex_);
  Statement s = db_.Prepare(
      "SELECT name, full_name, title, service, language, timeout_seconds FROM auth_user "
      "WHERE duz = ?");
  s.Bind(1, duz);
  if (!s.Step()) return std::nullopt;
  User u;
  u.duz = duz;
  u.name = s.Text(0);
  u.full_name = s.Text(1);
  u.title = s.Text(2);
  u.service = s.Text(3);
  u.language = s.Text(4);
  u.timeout_seconds = static_cast<int>(s.Int(5));

  // The station order is what User::divisions promises, and it decides which entry FindDivision
  // and DefaultDivision meet first.
  Statement d = db_.Prepare(
      "SELECT d.ien, d.name, d.station, ud.is_default FROM auth_user_division ud "
      "JOIN auth_division d ON d.ien = ud.ien WHERE ud.duz = ? ORDER BY d.station");
  d.Bind(1, duz);
  while (d.Step()) u.divisions.push_back({d.Int(0), d.Text(1), d.Text(2), d.Int(3) != 0});

  // Each query must give its text in column 0 and take the duz as its only parameter.
  auto texts = [&](const char* sql, std::vector<std::string>& out) {
    Statement t = db_.Prepare(sql);
    t.Bind(1, duz);
    while (t.Step()) out.push_back(t.Text(0));
  };
  texts("SELECT key FROM auth_user_key WHERE duz = ? ORDER BY key", u.keys);
  texts("SELECT context FROM auth_user_context WHERE duz = ? ORDER BY context", u.contexts);
  texts("SELECT text FROM auth_user_message WHERE duz = ? ORDER BY line", u.messages);
  return u;
}

bool SqliteUserStore::Empty() {
  std::lock_guard lock(mutex_);
  return !db_.Prepare("SELECT 1 FROM auth_user LIMIT 1").Step();
}

// Finds or creates the division by station. A station already on file keeps its stored name, even
// when d.name differs. The number is read back with a SELECT because an insert that does nothing
// leaves the last insert id at some earlier row.
int64_t SqliteUserStore::DivisionIen(const Division& d) {
  db_.Prepare("INSERT INTO auth_division(name, station) VALUES(?, ?) ON CONFLICT DO NOTHING")
      .Bind(1, d.name)
      .Bind(2, d.station)
      .Run();
  Statement s = db_.Prepare("SELECT ien FROM auth_division WHERE station = ?");
  s.Bind(1, d.station);
  s.Step();
  return s.Int(0);
}

// Commit is reached only after every insert for every user has passed; the all-or-none promise
// rests on that. The duz and division numbers in the profile are ignored.
std::vector<int64_t> SqliteUserStore::Add(const std::vector<NewUser>& users) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  std::vector<int64_t> numbers;
  for (const NewUser& n : users) {
    const User& p = n.profile;
    std::string salt = RandomBytes(kSaltBytes);
    db_.Prepare(
           "INSERT INTO auth_user(name, full_name, title, service, language, timeout_seconds, "
           "access_digest, verify_salt, verify_hash, verify_iterations, verify_expires) "
           "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, p.name)
        .Bind(2, p.full_name)
        .Bind(3, p.title)
        .Bind(4, p.service)
        .Bind(5, p.language)
        .Bind(6, int64_t{p.timeout_seconds})
        .BindBlob(7, AccessCodeDigest(n.access))
        .BindBlob(8, salt)
        .BindBlob(9, VerifyCodeHash(n.verify, salt, kVerifyHashIterations))
        .Bind(10, int64_t{kVerifyHashIterations})
        .Bind(11, Seconds(n.verify_expires))
        .Run();
    // Must be read before the inserts below, which move the last insert id.
    int64_t duz = db_.LastInsertId();
    numbers.push_back(duz);
    for (const Division& d : p.divisions)
      db_.Prepare("INSERT INTO auth_user_division(duz, ien, is_default) VALUES(?, ?, ?)")
          .Bind(1, duz)
          .Bind(2, DivisionIen(d))
          .Bind(3, int64_t{d.is_default})
          .Run();
    for (const std::string& key : p.keys)
      db_.Prepare("INSERT INTO auth_user_key(duz, key) VALUES(?, ?)")
          .Bind(1, duz)
          .Bind(2, key)
          .Run();
    for (const std::string& context : p.contexts)
      db_.Prepare("INSERT INTO auth_user_context(duz, context) VALUES(?, ?)")
          .Bind(1, duz)
          .Bind(2, context)
          .Run();
    for (size_t i = 0; i < p.messages.size(); ++i)
      db_.Prepare("INSERT INTO auth_user_message(duz, line, text) VALUES(?, ?, ?)")
          .Bind(1, duz)
          .Bind(2, static_cast<int64_t>(i + 1))
          .Bind(3, p.messages[i])
          .Run();
  }
  tx.Commit();
  return numbers;
}

}  // namespace zepa::auth
