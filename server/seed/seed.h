// The data a new database starts with: "fixture", a small site that tests rely on; "demo", a
// believable site of 5,000 patients drawn from a seed number; and "lists", the fixture (same
// accounts, same entries, same printed lines) with one large team for the bulk patient windows:
//
//   ZZ LIST TEAM [6]      primary care, active since 01/02/2020, maximum 99999 patients;
//   ZZ LIST POSITION [7]  its primary-care position (PHYSICIAN-PRIMARY CARE), same maximum;
//   ZZ LIST CLINIC [4]    a clinic of stop code PRIMARY CARE/MEDICINE, the position's clinic;
//   LISTPATIENT,A00001 [16] ... LISTPATIENT,A<N> [15 + N]  (five digits or more) the seed
//       number's count of patients, each enrolled in ZZ LIST CLINIC and assigned to ZZ LIST
//       TEAM (primary care) and ZZ LIST POSITION (primary-care role) on 01/02/2024; but for
//       seven patients spread over the file (numbers N/8, 2N/8 ... 7N/8, for N of 8 or more)
//       the team assignment is not a primary-care one, so they have the role without a
//       primary-care team;
//   ZZ LIST SMALL CLINIC [5]  the same stop code; the first 1,000 list patients are enrolled;
//   ZZ BULK SMALL TEAM [7], ZZ BULK LARGE TEAM [8], ZZ BULK SINGLE TEAM [9]  active since
//       01/02/2020, no primary care, no maximum, no patients: targets of bulk filings.
// Entry numbers are in brackets; the fixture's own are listed in fixture.cpp.
//
// Everything is filed in one transaction, through the data-dictionary filer except the list
// patients, which are written directly with the same index nodes (the filer's checks would take
// minutes for many thousands of them). The accounts' codes are drawn at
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
Recipe ListsRecipe();

bool IsSeedName(std::string_view which);  // "demo", "fixture" or "lists"

struct SeedResult {
  std::vector<SeededUser> users;  // in the order of the profiles
  std::string figures;            // what was made, for the log
};

// Builds the named site; `number` draws the demo's data, counts the list patients of "lists"
// and is ignored by the fixture.
SeedResult Seed(store::Database& db, std::string_view which, uint64_t number);

// The first account of a site that starts without a seed: `name` ("FAMILY,GIVEN") becomes an
// administrator who holds the setup and deletion keys and may open the application, with
// codes drawn at random and handed back once. Throws std::runtime_error when the database has
// an account already or the name is refused.
SeededUser AddFirstAdministrator(store::Database& db, const std::string& name);

}  // namespace zepa::seed
