#include "server/seed/seed.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "server/auth/codes.h"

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
  return which == "demo" || which == "fixture";
}

std::vector<SeededUser> Seed(auth::UserStore& store, std::string_view which) {
  if (!IsSeedName(which)) throw std::invalid_argument("no seed named " + std::string(which));
  std::vector<Profile> profiles = which == "demo" ? DemoProfiles() : FixtureProfiles();
  auto now = auth::Clock::now();
  std::set<std::string> taken;
  std::vector<auth::NewUser> users;
  std::vector<SeededUser> printed;
  for (const Profile& p : profiles) {
    std::string access, verify;
    do access = RandomCode(6, 10);
    while (!taken.insert(access).second);
    do verify = RandomVerify();
    while (verify == access);
    auto expires = p.verify_expired ? now - std::chrono::days(1) : now + std::chrono::days(90);
    users.push_back({p.user, access, verify, expires});
    printed.push_back({p.user.name, access, verify});
  }
  store.Add(users);
  return printed;
}

}  // namespace zepa::seed
