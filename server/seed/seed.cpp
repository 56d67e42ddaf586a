#include "server/seed/seed.h"

#include <set>
#include <stdexcept>

#include "server/auth/codes.h"
#include "server/auth/global_user_store.h"
#include "server/store/transaction.h"

namespace zepa::seed {
namespace {

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A uniformly drawn number below n (n at most 256), from the system's secure generator.
size_t Draw(size_t n) {
  const size_t limit = 256 - 256 % n;
  for (;;) {
    auto b = static_cast<unsigned char>(auth::RandomBytes(1)[0]);
    if (b < limit) return b % n;
  }
}

std::string RandomCode(size_t min_length, size_t max_length) {
  std::string code(min_length + Draw(max_length - min_length + 1), ' ');
  for (char& c : code) c = kAlphabet[Draw(kAlphabet.size())];
  return code;
}

// Access codes: 6 to 10 letters and digits. Verify codes: 8 to 12, at least one digit and one
// letter.
std::string RandomVerify() {
  for (;;) {
    std::string code = RandomCode(8, 12);
    if (code.find_first_of(kDigits) != std::string::npos &&
        code.find_first_of(kLetters) != std::string::npos)
      return code;
  }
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
  auto now = auth::Clock::now();
  std::set<std::string> taken;
  std::vector<auth::NewUser> users;
  SeedResult result;
  for (const Profile& p : recipe.profiles()) {
    std::string access, verify;
    do access = RandomCode(6, 10);
    while (!taken.insert(access).second);
    do verify = RandomVerify();
    while (verify == access);
    auto expires = p.verify_expired ? now - std::chrono::days(1) : now + std::chrono::days(90);
    users.push_back({p.user, access, verify, expires});
    result.users.push_back({p.user.name, access, verify});
  }

  auto lease = db.Acquire();
  auth::CreateCodeTable(*lease);
  lease->Execute("PRAGMA cache_size = -65536");
  store::Transaction tx(*lease);
  Site site(*lease);
  recipe.reference(site);
  Accounts accounts;
  std::vector<int64_t> numbers = auth::AddAccounts(*lease, users);
  for (size_t i = 0; i < users.size(); ++i)
    accounts[users[i].profile.name] = std::to_string(numbers[i]);
  recipe.records(site, accounts, number);
  tx.Commit();
  result.figures = std::to_string(users.size()) + " accounts, " + site.Figures();
  return result;
}

}  // namespace zepa::seed
