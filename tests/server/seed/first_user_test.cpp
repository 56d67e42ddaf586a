// The first account of a site without a seed: an administrator whose printed codes sign on,
// made only in a database that has no account, under a name of the person file's form.
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/auth/global_user_store.h"
#include "server/seed/seed.h"
#include "tests/server/store/temp_dir.h"

namespace zepa::seed {
namespace {

// Calls AddFirstAdministrator directly on database files in temporary folders, with no server
// running. The codes it returns are tried through a GlobalUserStore on the same database, which
// shows that they were stored and lead to a user with the administrator's keys. The other tests
// expect std::runtime_error for a database that has an account and for a name of the wrong form.
TEST(FirstUser, MakesAnAdministratorWhoseCodesSignOn) {
  testing::TempDir dir;
  store::Database db(dir.File("site.db"));
  SeededUser made = AddFirstAdministrator(db, "OKAFOR,SAMUEL");
  EXPECT_EQ(made.name, "OKAFOR,SAMUEL");
  // If the two were equal, the check below that gives the access code twice would be using the
  // valid pair.
  EXPECT_NE(made.access, made.verify);

  auth::GlobalUserStore users(db);
  auth::CodeResult signed_on = users.CheckCodes(made.access, made.verify);
  ASSERT_EQ(signed_on.check, auth::CodeCheck::Valid);
  EXPECT_EQ(users.CheckCodes(made.access, made.access).check, auth::CodeCheck::NoMatch);
  auto admin = users.Find(signed_on.duz);
  ASSERT_TRUE(admin);
  EXPECT_TRUE(admin->HoldsKey("SC ZEPA SETUP"));
  EXPECT_TRUE(admin->HoldsKey("SC ZEPA DELETE"));
  EXPECT_TRUE(admin->MayOpen("SCMC ZEPA GUI WORKSTATION"));
}

TEST(FirstUser, RefusedWhereAnAccountExists) {
  testing::TempDir dir;
  store::Database db(dir.File("site.db"));
  AddFirstAdministrator(db, "HARPER,DANA");
  EXPECT_THROW(AddFirstAdministrator(db, "LINDQVIST,MAJA"), std::runtime_error);

  // An account that came from a seed blocks the call just as one made by the call itself.
  store::Database seeded(dir.File("seeded.db"));
  Seed(seeded, "fixture", 1);
  EXPECT_THROW(AddFirstAdministrator(seeded, "LINDQVIST,MAJA"), std::runtime_error);
}

TEST(FirstUser, NameMustBeFamilyCommaGivenInCapitals) {
  // The last name has the right form and is refused for its length of 37 characters.
  const char* refused[] = {"",
                           "admin",
                           "HARPER",
                           "harper,dana",
                           "HARPER, DANA",
                           ",DANA",
                           "HARPER,",
                           "HARPER,,DANA",
                           "O''NEIL,ANN",
                           "HARPER,DANA1",
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZ,ABCDEFGHIJ"};
  for (const char* name : refused) {
    // Each name gets a new database, because an account left by a wrongly accepted name would make
    // the later ones fail for that reason instead.
    testing::TempDir dir;
    store::Database db(dir.File("site.db"));
    EXPECT_THROW(AddFirstAdministrator(db, name), std::runtime_error) << name;
  }
  for (const char* name : {"O'NEIL,ANN MARIE", "SMITH-JONES,JO", "LI,AN"}) {
    testing::TempDir dir;
    store::Database db(dir.File("site.db"));
    EXPECT_EQ(AddFirstAdministrator(db, name).name, name);
  }
}

}  // namespace
}  // namespace zepa::seed
