// Starting users for a new database. Their codes are drawn at random when they are made and
// handed back once, for printing; the store keeps only hashes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/auth/user_store.h"

namespace zepa::seed {

struct SeededUser {
  std::string name;
  std::string access;
  std::string verify;
};

// A user to be made, codes aside.
struct Profile {
  auth::User user;  // duz and division ien are left to the store
  bool verify_expired = false;
};

std::vector<Profile> FixtureProfiles();
std::vector<Profile> DemoProfiles();

bool IsSeedName(std::string_view which);  // "demo" or "fixture"

// Adds the users of the named seed with new random codes and returns those codes in order.
std::vector<SeededUser> Seed(auth::UserStore& store, std::string_view which);

}  // namespace zepa::seed
