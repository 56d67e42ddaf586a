/*
 * Runs the finder calls against a seeded store and checks which entries come back, in what order
 * and in what layout. The fixture adds two teams whose names begin like a seeded one, so that one
 * search word can be an exact match, a prefix of several names or a prefix of one. Found cuts the
 * entry numbers out of a Finder reply, while the FindOne tests look at the first line and the
 * error numbers. Requests are ordered lists of pairs, and some tests pick a pair by its position.
 */
#include <gtest/gtest.h>

#include "dd_fixture.h"

namespace zepa::dd::test {
namespace {

using Request = std::vector<std::pair<std::string, std::string>>;

class FinderTest : public DdTest {
 protected:
  void SetUp() override {
    Seed();
    Put("404.51", "4", {{".01", "ALPHA"}});
    Put("404.51", "5", {{".01", "ALPHABET TEAM"}});
  }
  // The entry numbers a finder call answers.
  Lines Found(Request r) {
    r.insert(r.begin(), {{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;"}});
    return Section(Finder(std::move(r)), "BEGIN_IENs", "END_IENs");
  }
};

TEST_F(FinderTest, MatchesByFlag) {
  // Matches come in name order: ALPHA (4), ALPHA TEAM (1), ALPHABET TEAM (5), as a space sorts
  // before B. With O an exact match shuts out the partial ones, so "ALPHA" gives 4 alone, while
  // "ALPHA " has no exact match and falls back to the prefix match 1.
  struct Case {
    Request request;
    Lines iens;
  } cases[] = {
      {{{Q("VALUE"), "ALPHA"}}, {"4", "1", "5"}},
      {{{Q("VALUE"), "ALPHA"}, {Q("FLAGS"), "X"}}, {"4"}},
      {{{Q("VALUE"), "ALPHA "}, {Q("FLAGS"), "O"}}, {"1"}},
      {{{Q("VALUE"), "ALPHA"}, {Q("FLAGS"), "O"}}, {"4"}},
      {{{Q("VALUE"), "alpha t"}}, {"1"}},
      {{{Q("VALUE"), "2"}, {Q("FLAGS"), "A"}}, {"2"}},
      {{{Q("VALUE"), "2"}}, {}},
      {{{Q("VALUE"), "ALPHA"}, {Q("SCREEN"), "IF $P(^(0),U,5)=1"}}, {"1"}},
      {{{Q("VALUE"), "ALP"}, {Q("MAX"), "2"}}, {"4", "1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.request), c.iens) << c.request.front().second;
}

TEST_F(FinderTest, ResultLayoutAndTooManyMatches) {
  Lines result = Finder(
      {{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;.05;"}, {Q("VALUE"), "ALP"}, {Q("MAX"), "2"}});
  // MORE carries the name and number of the last entry returned, here 1. Values follow entry by
  // entry, and entry 4 has no .05, so an empty line holds its place.
  EXPECT_EQ(result, (Lines{"[Misc]", "MORE^ALPHA TEAM^1", "BEGIN_IENs", "4", "1", "END_IENs",
                           "BEGIN_IDVALUES", ".01;.05^2", "ALPHA", "", "ALPHA TEAM", "YES",
                           "END_IDVALUES"}));
  Lines people = Finder({{Q("FILE"), "200"},
                         {Q("FIELDS"), ".01;"},
                         {Q("VALUE"), "DA"},
                         {Q("FLAGS"), "M"},
                         {Q("OPTIONS"), "WID"}});
  EXPECT_EQ(Section(people, "BEGIN_IENs", "END_IENs"), (Lines{"2"}));
  EXPECT_EQ(Section(people, "BEGIN_WIDVALUES", "END_WIDVALUES"), (Lines{"WID^2^1", "PHYSICIAN"}));
}

TEST_F(FinderTest, FindOneAnswersOneEntryNumber) {
  // An exact name wins over longer ones, and a prefix is enough when it fits one entry. "ALP" fits
  // three, so it is error 299 with an empty first line, whereas no match at all is a plain "0".
  struct Case {
    Request request;
    std::string first_line;
    std::vector<std::string> errors;
  } cases[] = {
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "BRAVO TEAM"}}, "2", {}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "ALPHA"}}, "4", {}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "ALPHAB"}}, "5", {}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "NOTHING"}}, "0", {}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "ALPHA "}}, "1", {}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), "ALP"}}, "", {"299"}},
      {{{Q("FILE"), "404.51"}, {Q("VALUE"), ""}}, "", {"202"}},
      {{{Q("FILE"), "404.999"}, {Q("VALUE"), "X"}}, "", {"401"}},
  };
  for (const Case& c : cases) {
    Lines result = FindOne(c.request);
    // The failure text takes the second pair, so VALUE must stay second in each row.
    EXPECT_EQ(result.front(), c.first_line) << c.request[1].second;
    EXPECT_EQ(ErrorNumbers(result), c.errors) << c.request[1].second;
  }
}

TEST_F(FinderTest, ClinicEnrollmentCheck) {
  // Is patient 1 enrolled in clinic 1, and not discharged from it?
  Request check = {{Q("FILE"), "2.001"},
                   {Q("VALUE"), "1"},
                   {Q("IENS"), ",1,"},
                   {Q("SCREEN"), "I $P(^(0),U,2)=\"\""}};
  EXPECT_EQ(FindOne(check), (Lines{"1"}));
  // Filling .02 makes the second piece of the node non-empty, so the screen now rejects the entry
  // found above.
  Put("2.001", "1", {{".02", "3250101"}}, {"1"});
  EXPECT_EQ(FindOne(check), (Lines{"0"}));
  // Index 2 is the IENS pair; reordering the request would change another parameter.
  check[2].second = ",2,";
  EXPECT_EQ(FindOne(check), (Lines{"0"}));
}

}  // namespace
}  // namespace zepa::dd::test
