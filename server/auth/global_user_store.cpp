/*
 * Keeps an account in two places joined by the number duz: the person entry with its nodes in the
 * globals, and a row of user_code with the hashed codes. Sign-on finds the row by the digest of
 * the access code, then checks the verify code with the salt and iteration count of that row; Find
 * turns a number into a User. AddAccounts files the person first, because the row needs the number
 * the filer gives. The table must exist before codes are read or written: the GlobalUserStore
 * constructor sees to that, while other users of AddAccounts call CreateCodeTable themselves.
 */
#include "server/auth/global_user_store.h"

#include <algorithm>
#include <stdexcept>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/codes.h"
#include "server/auth/server_filing.h"
#include "server/dd/index_scan.h"
#include "server/dd/record_view.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace zepa::auth {
namespace {

// UNIQUE lets an access code lead to one account at most and gives the sign-on look-up its index.
// Salt and iteration count lie in each row, so rows hashed with an earlier count can still be
// checked after kVerifyHashIterations changes.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS user_code(
  duz INTEGER PRIMARY KEY,
  access_digest BLOB NOT NULL UNIQUE,
  verify_salt BLOB NOT NULL,
  verify_hash BLOB NOT NULL,
  verify_iterations INTEGER NOT NULL,
  verify_expires INTEGER NOT NULL))sql";

int64_t Seconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Hashing the verify code of an account that does not exist costs as much as of one that does,
// so the answer time does not tell which access codes are in use.
const std::string& DecoySalt() {
  // Made at the first call and then kept for the life of the process; the language runs this
  // initialiser once even when several threads arrive together.
  static const std::string salt = RandomBytes(kSaltBytes);
  return salt;
}

// The subscripts directly below `ref`, in collation order.
std::vector<std::string> Children(store::Globals& g, const store::GlobalRef& ref) {
  std::vector<std::string> out;
  // Begins before the first subscript, with "", and asks each time for the one after the last
  // found; an empty answer ends the walk. Values are not read here.
  for (std::string s = g.Order(ref.Child(""), 1); !s.empty(); s = g.Order(ref.Child(s), 1))
    out.push_back(s);
  return out;
}

// The first entry filed under `value` in index `xref` of the file at `root`, or "".
std::string Indexed(store::Globals& g, const store::GlobalRef& root, const char* xref,
                    const std::string& value) {
  // Stays empty when the index has no entry for the value, which callers take as "not filed".
  std::string found;
  dd::IndexScan(g, root.Child(xref), false).Entries(value, std::nullopt, [&](const auto& ien) {
    found = ien;
    return false;
  });
  return found;
}

// "HARPER,DANA" -> "DH": the initials of the given and the family name.
std::string Initials(const std::string& name) {
  // Without a comma the second piece is empty and an X fills the gap: "HARPER" gives "HX", and an
  // empty name gives "X".
  std::string family = Piece(name, ",", 1), given = Piece(name, ",", 2);
  std::string out;
  if (!given.empty()) out += given[0];
  if (!family.empty()) out += family[0];
  return out.size() >= 2 ? out : out + "X";
}

// The entry of file `file` (root `root`) whose `xref` value is `key`, made with `fields`
// (field number -> value) when there is none.
std::string FindOrFile(store::Globals& g, dd::DdContext& ctx, const char* file, const char* xref,
                       const std::string& key,
                       const std::vector<std::pair<std::string, std::string>>& fields) {
  store::GlobalRef root = dd::TopLevelRoot(*ctx.dd, file);
  // An entry that is found is returned untouched, since fields serves only to make a new one: an
  // institution found by its station keeps its filed name even when another name is passed.
  if (std::string ien = Indexed(g, root, xref, key); !ien.empty()) return ien;
  ServerFiling f;
  for (const auto& [field, value] : fields) f.Set(file, field, "+1,", value);
  return f.File(ctx).at("+1");
}

}  // namespace

void CreateCodeTable(store::Connection& connection) {
  connection.Execute(kSchema);
}

store::GlobalRef PersonEntry(int64_t duz) {
  return {"QZ", {kPersonFile, std::to_string(duz)}};
}

store::GlobalRef PersonSettings(int64_t duz) {
  return PersonEntry(duz).Child("ZEPA");
}

GlobalUserStore::GlobalUserStore(store::Database& db) : db_(db) {
  CreateCodeTable(*db_.Acquire());
}

// Only the key chosen by by_access is used; the other argument is ignored. Both queries list the
// columns in the same order, so the reads by position below serve either one.
std::optional<GlobalUserStore::StoredVerify> GlobalUserStore::LoadVerify(
    bool by_access, std::string_view access_digest, int64_t duz) {
  auto lease = db_.Acquire();
  auto s = lease->Prepare(
      by_access ? "SELECT duz, verify_salt, verify_hash, verify_iterations, verify_expires, "
                  "access_digest FROM user_code WHERE access_digest = ?1"
                : "SELECT duz, verify_salt, verify_hash, verify_iterations, verify_expires, "
                  "access_digest FROM user_code WHERE duz = ?1");
  if (by_access)
    s.BindBlob(1, access_digest);
  else
    s.BindInt(1, duz);
  if (!s.Step()) return std::nullopt;
  // The blobs are copied into strings because the statement and the lease end with this method.
  StoredVerify v{s.Int(0),
                 std::string(s.Blob(1)),
                 std::string(s.Blob(2)),
                 std::string(s.Blob(5)),
                 static_cast<int>(s.Int(3)),
                 s.Int(4)};
  // An account whose person entry has gone cannot sign on.
  if (!store::Globals(*lease).Get(PersonEntry(v.duz).Child("0"))) return std::nullopt;
  return v;
}

// An unknown access code and a wrong verify code give the same default result, so the answer does
// not tell which of the two failed.
CodeResult GlobalUserStore::CheckCodes(std::string_view access, std::string_view verify) {
  auto stored = LoadVerify(true, AccessCodeDigest(access), 0);
  if (!stored) {
    // Run for its cost alone, with the result dropped. It uses the iteration count that
    // AddAccounts and ChangeVerify store, so both paths do equal work.
    VerifyCodeHash(verify, DecoySalt(), kVerifyHashIterations);
    return {};
  }
  if (!ConstantTimeEqual(VerifyCodeHash(verify, stored->salt, stored->iterations), stored->hash))
    return {};
  // Looked at only after the verify code has matched. A code whose expiry is this very second
  // already counts as expired, and the number is returned all the same.
  bool expired = stored->expires <= Seconds(Clock::now());
  return {expired ? CodeCheck::Expired : CodeCheck::Valid, stored->duz};
}

VerifyChange GlobalUserStore::ChangeVerify(int64_t duz, std::string_view current,
                                           std::string_view new_code, Clock::time_point expires) {
  auto stored = LoadVerify(false, {}, duz);
  if (!stored ||
      !ConstantTimeEqual(VerifyCodeHash(current, stored->salt, stored->iterations), stored->hash))
    return VerifyChange::WrongCurrent;
  // The access code is kept only as a digest, so the new code is digested the same way to compare
  // them. Digesting capitalises first: "abc1" is refused when the access code is "ABC1".
  if (ConstantTimeEqual(AccessCodeDigest(new_code), stored->access_digest))
    return VerifyChange::SameAsAccess;
  // A fresh salt gives a new hash even when the same code is set again. The slow hashing is done
  // before the lease and the transaction are taken, so other filings do not wait for it.
  std::string salt = RandomBytes(kSaltBytes);
  std::string hash = VerifyCodeHash(new_code, salt, kVerifyHashIterations);
  auto lease = db_.Acquire();
  // A transaction, so that the change waits its turn among the filings.
  store::Transaction tx(*lease);
  lease
      ->Prepare(
          "UPDATE user_code SET verify_salt = ?1, verify_hash = ?2, verify_iterations = ?3, "
          "verify_expires = ?4 WHERE duz = ?5")
      .BindBlob(1, salt)
      .BindBlob(2, hash)
      .BindInt(3, kVerifyHashIterations)
      .BindInt(4, Seconds(expires))
      .BindInt(5, duz)
      .Run();
  tx.Commit();
  return VerifyChange::Changed;
}

std::optional<User> GlobalUserStore::Find(int64_t duz) {
  auto lease = db_.Acquire();
  store::ReadSnapshot reading(*lease);  // every call reads the user: one read lock, not twenty
  store::Globals g(*lease);
  store::GlobalRef entry = PersonEntry(duz);
  // The 0 node decides whether the person exists, the same test LoadVerify makes before a sign-on.
  auto zero = g.Get(entry.Child("0"));
  if (!zero) return std::nullopt;
  const dd::Dictionary& dd = dd::StandardDictionary();
  dd::FmDate today = dd::ClockNow(false);
  // Both look-ups are dereferenced untested, so file must be one that the standard dictionary
  // describes.
  auto view = [&](const char* file, std::string ien) {
    return dd::RecordView(dd, g, *dd::Locate(dd, *dd.Find(file), {}), std::move(ien), today);
  };
  User u;
  u.duz = duz;
  dd::RecordView person = view(kPersonFile, std::to_string(duz));
  u.name = person.Internal(dd_numbers::new_person::kName);
  u.title = person.Internal(dd_numbers::new_person::kTitle);
  // AddPerson files the service as the entry number FindOrFile returns, so the external form is
  // needed to get its name back.
  if (const dd::Field* service = person.file().FindField(dd_numbers::new_person::kServiceSection);
      !person.Internal(*service).empty())
    u.service = person.External(*service);
  // A missing node reads as empty text, which makes all its pieces empty.
  std::string settings = g.Get(entry.Child("ZEPA")).value_or("");
  u.full_name = Piece(settings, "^", 1);
  u.language = Piece(settings, "^", 2);
  // An empty piece leaves the time-out that User starts with; any other must begin with a number,
  // or std::stoi throws.
  if (std::string t = Piece(settings, "^", 3); !t.empty()) u.timeout_seconds = std::stoi(t);
  for (const std::string& ien : Children(g, entry.Child("DIV"))) {
    dd::RecordView inst = view(dd_numbers::institution::kFile, ien);
    u.divisions.push_back(
        {std::stoll(ien), inst.Internal(dd_numbers::institution::kName),
         inst.Internal(dd_numbers::institution::kStationNumber),
         g.Get(entry.Child("DIV").Child(ien)) == std::optional<std::string>("1")});
  }
  // Stations compare as text, not as numbers: "1000" comes before "500".
  std::sort(u.divisions.begin(), u.divisions.end(),
            [](const Division& a, const Division& b) { return a.station < b.station; });
  u.keys = Children(g, entry.Child("KEY"));
  u.contexts = Children(g, entry.Child("CTX"));
  for (const std::string& n : Children(g, entry.Child("MSG")))
    u.messages.push_back(g.Get(entry.Child("MSG").Child(n)).value_or(""));
  for (const std::string& ien : Children(g, entry.Child("USC")))
    u.user_classes.push_back(
        view(dd_numbers::user_class::kFile, ien).Internal(dd_numbers::user_class::kName));
  return u;
}

bool GlobalUserStore::Empty() {
  // Asks about codes, not people: a store holding only persons filed through AddPerson still
  // counts as empty.
  return !db_.Acquire()->Prepare("SELECT 1 FROM user_code LIMIT 1").Step();
}

int64_t AddPerson(dd::DdContext& ctx, store::Globals& g, const User& p) {
  store::GlobalRef people = dd::TopLevelRoot(*ctx.dd, kPersonFile);
  // Checked against the whole person file, so the name of someone without codes is taken too.
  if (!Indexed(g, people, "B", p.name).empty())
    throw std::runtime_error("the name " + p.name + " is already taken");
  ServerFiling f;
  f.Set(kPersonFile, dd_numbers::new_person::kName, "+1,", p.name)
      .Set(kPersonFile, dd_numbers::new_person::kInitial, "+1,", Initials(p.name));
  if (!p.title.empty()) f.Set(kPersonFile, dd_numbers::new_person::kTitle, "+1,", p.title);
  if (!p.service.empty())
    f.Set(kPersonFile, dd_numbers::new_person::kServiceSection, "+1,",
          FindOrFile(g, ctx, dd_numbers::service_section::kFile, "B", p.service,
                     {{dd_numbers::service_section::kName, p.service}}));
  // The nodes below hang under this number, so the filer must run before them.
  int64_t duz = std::stoll(f.File(ctx).at("+1"));
  store::GlobalRef entry = PersonEntry(duz);
  // The order of the pieces must match what Find reads: full name, language, time-out. Piece 4,
  // the default query, is not written for a new person.
  g.Set(entry.Child("ZEPA"),
        p.full_name + "^" + p.language + "^" + std::to_string(p.timeout_seconds));
  for (const Division& d : p.divisions)
    g.Set(entry.Child("DIV").Child(
              FindOrFile(g, ctx, dd_numbers::institution::kFile, "D", d.station,
                         {{dd_numbers::institution::kName, d.name},
                          {dd_numbers::institution::kStationNumber, d.station}})),
          d.is_default ? "1" : "0");
  // For keys, contexts and user classes the subscript itself is the datum and the value stays
  // empty, so a duplicate in the list falls on the same node.
  for (const std::string& key : p.keys) g.Set(entry.Child("KEY").Child(key), "");
  for (const std::string& context : p.contexts) g.Set(entry.Child("CTX").Child(context), "");
  // Lines are numbered from 1: two messages lie under "1" and "2".
  for (size_t i = 0; i < p.messages.size(); ++i)
    g.Set(entry.Child("MSG").Child(std::to_string(i + 1)), p.messages[i]);
  for (const std::string& uc : p.user_classes)
    g.Set(entry.Child("USC").Child(FindOrFile(g, ctx, dd_numbers::user_class::kFile, "B", uc,
                                              {{dd_numbers::user_class::kName, uc}})),
          "");
  return duz;
}

std::vector<int64_t> AddAccounts(store::Connection& connection, const std::vector<NewUser>& users) {
  // One transaction spans the whole list, and Commit is reached only after the last user; a throw
  // for the third user leaves the first two uncommitted as well.
  store::Transaction tx(connection);
  store::Globals g(connection);
  dd::DdContext ctx = ServerContext(connection);
  std::vector<int64_t> numbers;
  for (const NewUser& n : users) {
    std::string digest = AccessCodeDigest(n.access);
    // Rows inserted earlier in this loop are seen here, so two new users with the same access code
    // are caught too, before the second person is filed.
    if (connection.Prepare("SELECT 1 FROM user_code WHERE access_digest = ?1")
            .BindBlob(1, digest)
            .Step())
      throw std::runtime_error("an access code is already taken");
    int64_t duz = AddPerson(ctx, g, n.profile);
    numbers.push_back(duz);
    std::string salt = RandomBytes(kSaltBytes);
    connection
        .Prepare(
            "INSERT INTO user_code(duz, access_digest, verify_salt, verify_hash, "
            "verify_iterations, verify_expires) VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
        .BindInt(1, duz)
        .BindBlob(2, digest)
        .BindBlob(3, salt)
        .BindBlob(4, VerifyCodeHash(n.verify, salt, kVerifyHashIterations))
        .BindInt(5, kVerifyHashIterations)
        .BindInt(6, Seconds(n.verify_expires))
        .Run();
  }
  tx.Commit();
  // In the order of users, so the caller can pair each number with its account.
  return numbers;
}

std::vector<int64_t> GlobalUserStore::Add(const std::vector<NewUser>& users) {
  return AddAccounts(*db_.Acquire(), users);
}

}  // namespace zepa::auth
