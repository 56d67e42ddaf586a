// The user's application record, the default query and the query name check.
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

// The tests share one server, so what one files is there for the next. The empty default query
// expected for ZEPA,CLERK holds only until the test that sets one has run.
class UserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(UserTest, TheRecordOfTheCurrentUser) {
  AppSession clerk(*server_, "ZEPA,CLERK");
  std::string record = clerk.First("SCUT GET USER RECORD", {Literal("CURRENT USER")});
  EXPECT_EQ(Piece(record, "^", 1), "2");
  EXPECT_EQ(Piece(record, "^", 2), "ZEPA,CLERK");
  EXPECT_EQ(Piece(record, "^", 3), "");  // no default query
  EXPECT_EQ(Piece(record, "^", 5), "ZEPA");
  EXPECT_FALSE(Piece(record, "^", 7).empty());
  EXPECT_EQ(Piece(record, "^", 9), "ZEPA MEDICAL CENTER");  // the default division
  // The next check reads the division again and means nothing unless this switch worked, hence the
  // ASSERT.
  ASSERT_EQ(clerk.First("XUS DIVISION SET", {Literal("501")}), "1");
  EXPECT_EQ(Piece(clerk.First("SCUT GET USER RECORD", {Literal("CURRENT USER")}), "^", 9),
            "ZEPA EAST CLINIC");
  // The site's institution for a user without divisions.
  AppSession admin(*server_, "ZEPA,ADMIN");
  EXPECT_EQ(Piece(admin.First("SCUT GET USER RECORD", {Literal("CURRENT USER")}), "^", 9),
            "ZEPA MEDICAL CENTER");
  // ZEPA,ADMIN is user 1, so this asks for the caller's own record and is still refused: only the
  // words CURRENT USER are accepted, never a number.
  std::vector<std::string> other = clerk.Lines("SCUT GET USER RECORD", {Literal("1")});
  EXPECT_EQ(other.at(0), "0^1^SCUT GET USER RECORD");
  EXPECT_EQ(other.at(1), "Only the record of the CURRENT USER can be read.");
}

TEST_F(UserTest, DefaultQueryIsTheUsersOwnOrAPublicOne) {
  // Queries: MY RED TEAM LIST [1] private to ZEPA,ADMIN [1]; ALL TEAMS [2] public.
  AppSession admin(*server_, "ZEPA,ADMIN"), clerk(*server_, "ZEPA,CLERK");
  // The first argument is the user and the second the query, here user 1 and query 1.
  EXPECT_EQ(admin.First("SCUT SET USER QUERY DEFAULT", {Literal("1"), Literal("1")}), "1");
  std::string record = admin.First("SCUT GET USER RECORD", {Literal("CURRENT USER")});
  EXPECT_EQ(Piece(record, "^", 3), "1");
  EXPECT_EQ(Piece(record, "^", 4), "MY RED TEAM LIST");

  // The clerk uses the right user number, 2, so only the query can be the cause of the refusal.
  // The same call with the public query 2 succeeds below.
  std::vector<std::string> refused =
      clerk.Lines("SCUT SET USER QUERY DEFAULT", {Literal("2"), Literal("1")});
  EXPECT_EQ(refused.at(0), "0^1^SCUT SET USER QUERY DEFAULT");
  EXPECT_EQ(refused.at(1), "The query MY RED TEAM LIST is another user's private one.");
  EXPECT_EQ(clerk.First("SCUT SET USER QUERY DEFAULT", {Literal("2"), Literal("2")}), "1");
  EXPECT_EQ(Piece(clerk.First("SCUT GET USER RECORD", {Literal("CURRENT USER")}), "^", 4),
            "ALL TEAMS");
  // Nobody sets another user's default.
  EXPECT_EQ(clerk.Lines("SCUT SET USER QUERY DEFAULT", {Literal("1"), Literal("2")}).at(1),
            "Only the signed-on user's own record can be used.");
  // The refused call named user 1 and query 2; a default that is still 1 shows that it changed
  // nothing.
  EXPECT_EQ(Piece(admin.First("SCUT GET USER RECORD", {Literal("CURRENT USER")}), "^", 3), "1");
}

TEST_F(UserTest, QueryNameCheckAnswersTheUsersQueryOfThatName) {
  AppSession admin(*server_, "ZEPA,ADMIN"), clerk(*server_, "ZEPA,CLERK");
  // The answer is the number of the query found, with "0" for none.
  EXPECT_EQ(admin.First("SCRP QUERY CHECK NAME", {Literal("MY RED TEAM LIST"), Literal("1")}), "1");
  EXPECT_EQ(admin.First("SCRP QUERY CHECK NAME", {Literal("NO SUCH QUERY"), Literal("1")}), "0");
  // ALL TEAMS exists and is public, but it is not the clerk's own, so the name is still free for
  // this user.
  EXPECT_EQ(clerk.First("SCRP QUERY CHECK NAME", {Literal("ALL TEAMS"), Literal("2")}), "0");
  // Asking about another user is an error of the call, not the answer "0", which would say that
  // the name is free.
  EXPECT_NE(clerk.ErrorOf("SCRP QUERY CHECK NAME", {Literal("ALL TEAMS"), Literal("1")})
                .find("signed-on user only"),
            std::string::npos);
}

}  // namespace
}  // namespace zepa::test
