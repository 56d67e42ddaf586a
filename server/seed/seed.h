// The data a new database starts with: "fixture", a small site that tests rely on, and
// "demo", a believable site of 5,000 patients drawn from a seed number. Everything is filed
// through the data-dictionary filer in one transaction. The accounts' codes are drawn at
// random when they are made and handed back once, for printing; the store keeps only hashes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth/user_store.h"
#include "server/seed/site.h"
#include "server/store/database.h"

namespace zepa::seed {

struct SeededUser {
  std::string name;
  std::string access;
  std::string verify;
};

// An account to be made, codes aside.
struct Profile {
  auth::User user;  // duz and division ien are left to the store
  bool verify_expired = false;
};

// Account name -> its number (DUZ).
using Accounts = std::map<std::string, std::string>;

// A site: its accounts, what must exist before them (institutions, services, user classes)
// and everything else.
struct Recipe {
  std::vector<Profile> (*profiles)();
  void (*reference)(Site& site);
  void (*records)(Site& site, const Accounts& accounts, uint64_t number);
};

Recipe FixtureRecipe();
Recipe DemoRecipe();

bool IsSeedName(std::string_view which);  // "demo" or "fixture"

struct SeedResult {
  std::vector<SeededUser> users;  // in the order of the profiles
  std::string figures;            // what was made, for the log
};

// Builds the named site; `number` draws the demo's data (the fixture ignores it).
SeedResult Seed(store::Database& db, std::string_view which, uint64_t number);

}  // namespace zepa::seed
