/*
 * Fills a new database from one of three recipes, or gives an empty one a single administrator.
 * Seed draws the codes of all profiles first, then files reference entries, accounts and records
 * in that order on one leased connection, because each stage may refer to entries made by the one
 * before. The recipe's records step finds the accounts by name through the Accounts map. The plain
 * codes go back to the caller in the result, in profile order.
 */
#include "server/seed/seed.h"

#include <set>
#include <stdexcept>

#include "server/auth/codes.h"
#include "server/auth/global_user_store.h"
#include "server/rpc/contexts.h"
#include "server/store/transaction.h"

namespace zepa::seed {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A uniformly drawn number below n (n at most 256), from the system's secure generator.
size_t Draw(size_t n) {
  // The largest multiple of n that fits in a byte's 256 values. Bytes at or above it are redrawn,
  // since keeping them would favour the small remainders. For n = 36 the limit is 252: bytes 252
  // to 255 are dropped and each remainder is left with exactly 7 bytes.
  const size_t limit = 256 - 256 % n;
  for (;;) {
    auto b = static_cast<unsigned char>(auth::RandomBytes(1)[0]);
    if (b < limit) return b % n;
  }
}

std::string RandomCode(size_t min_length, size_t max_length) {
  // Both lengths are inclusive, hence the + 1: for 6 and 10, Draw(5) gives 0 to 4 extra
  // characters. The blanks are placeholders that the loop overwrites.
  std::string code(min_length + Draw(max_length - min_length + 1), ' ');
  for (char& c : code) c = kAlphabet[Draw(kAlphabet.size())];
  return code;
}

// Access codes: 6 to 10 letters and digits. Verify codes: 8 to 12, at least one digit and one
// letter.
std::string RandomVerify() {
  // Redraws the whole code rather than patching in a missing digit or letter, so every acceptable
  // code of a given length stays equally likely.
  for (;;) {
    std::string code = RandomCode(8, 12);
    if (code.find_first_of(kDigits) != std::string::npos &&
        code.find_first_of(kLetters) != std::string::npos)
      return code;
  }
}

auth::Clock::time_point VerifyExpiry(bool expired) {
  auto now = auth::Clock::now();
  return expired ? now - std::chrono::days(1) : now + std::chrono::days(90);
}

// "FAMILY,GIVEN" in capitals: letters, with single spaces, hyphens or apostrophes between
// them, on either side of one comma; 3 to 35 characters in all.
bool IsPersonName(std::string_view name) {
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto part = [&](std::string_view p) {
    // With a letter required at both ends, the loop needs to look at inner characters only, and
    // p[i - 1] and p[i + 1] stay in range. "O'BRIEN" passes; "SMITH--JONES" fails because a hyphen
    // has no letter on one side.
    if (p.empty() || !upper(p.front()) || !upper(p.back())) return false;
    for (size_t i = 1; i + 1 < p.size(); ++i)
      if (!upper(p[i]) && !(std::string_view(" -'").find(p[i]) != std::string_view::npos &&
                            upper(p[i - 1]) && upper(p[i + 1])))
        return false;
    return true;
  };
  // Splits at the first comma. A second one lands in the given-name part, where it is refused as
  // neither a letter nor a separator.
  size_t comma = name.find(',');
  return name.size() >= 3 && name.size() <= 35 && comma != std::string_view::npos &&
         part(name.substr(0, comma)) && part(name.substr(comma + 1));
}

}  // namespace

bool IsSeedName(std::string_view which) {
  return which == "demo" || which == "fixture" || which == "lists";
}

SeedResult Seed(store::Database& db, std::string_view which, uint64_t number) {
  if (!IsSeedName(which)) throw std::invalid_argument("no seed named " + std::string(which));
  Recipe recipe = which == "demo"    ? DemoRecipe()
                  : which == "lists" ? ListsRecipe()
                                     : FixtureRecipe();
  // Access codes already drawn in this run; insert reports a duplicate and the code is drawn
  // again, so no two accounts of the seed share one.
  std::set<std::string> taken;
  std::vector<auth::NewUser> users;
  SeedResult result;
  for (const Profile& p : recipe.profiles()) {
    std::string access, verify;
    do access = RandomCode(6, 10);
    while (!taken.insert(access).second);
    do verify = RandomVerify();
    while (verify == access);
    users.push_back({p.user, access, verify, VerifyExpiry(p.verify_expired)});
    result.users.push_back({p.user.name, access, verify});
  }

  auto lease = db.Acquire();
  auth::CreateCodeTable(*lease);
  // A negative cache_size is counted in KiB by SQLite, so this allows 64 MiB of pages for the many
  // writes that follow.
  lease->Execute("PRAGMA cache_size = -65536");
  store::Transaction tx(*lease);
  Site site(*lease);
  recipe.reference(site);
  Accounts accounts;
  std::vector<int64_t> numbers = auth::AddAccounts(*lease, users);
  // Relies on AddAccounts returning the numbers in the order of users. Names act as keys here, so
  // they must differ between profiles.
  for (size_t i = 0; i < users.size(); ++i)
    accounts[users[i].profile.name] = std::to_string(numbers[i]);
  recipe.records(site, accounts, number);
  tx.Commit();
  result.figures = std::to_string(users.size()) + " accounts, " + site.Figures();
  return result;
}

SeededUser AddFirstAdministrator(store::Database& db, const std::string& name) {
  if (!IsPersonName(name))
    throw std::runtime_error("the name " + name + " is not FAMILY,GIVEN in capital letters");
  if (!auth::GlobalUserStore(db).Empty())
    throw std::runtime_error(
        "the database has accounts already; a first account is made only "
        "in one that has none");
  auth::NewUser admin;
  admin.profile.name = name;
  admin.profile.title = "Clinic Administrator";
  admin.profile.language = "ENGLISH";
  admin.profile.keys = {"SC ZEPA SETUP", "SC ZEPA DELETE"};
  admin.profile.contexts = {std::string(rpc::kApplicationContext)};
  admin.access = RandomCode(6, 10);
  // The two codes can have the same length, 8 to 10 characters, so an equal pair is possible and
  // is redrawn.
  do admin.verify = RandomVerify();
  while (admin.verify == admin.access);
  admin.verify_expires = VerifyExpiry(false);
  auto lease = db.Acquire();
  auth::CreateCodeTable(*lease);
  auth::AddAccounts(*lease, {admin});
  return {name, admin.access, admin.verify};
}

}  // namespace zepa::seed
