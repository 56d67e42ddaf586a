/*
 * Lists entries of a file through Lister in index order and checks both layouts, paging, screens,
 * indexes and refusals. When a maximum cuts the list short, a "[Misc]" section comes first, with a
 * MORE line naming the last entry given; a client sends that name and number back as FROM to get
 * the next page. The packed layout has one line per entry, and the other gives entry numbers and
 * values in separate sections.
 */
#include <gtest/gtest.h>

#include "common/piece.h"
#include "dd_fixture.h"

namespace zepa::dd::test {
namespace {

using Request = std::vector<std::pair<std::string, std::string>>;

class ListerTest : public DdTest {
 protected:
  void SetUp() override { Seed(); }
  // A lister call with the subscripts the client always sends and those given.
  Lines List404_51(Request more) {
    Request r = {{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;"}};
    r.insert(r.end(), more.begin(), more.end());
    r.push_back({Q("OPTIONS"), ""});
    return Lister(std::move(r));
  }
};

TEST_F(ListerTest, PackedAndUnpackedLayouts) {
  EXPECT_EQ(
      List404_51({{Q("FLAGS"), "P"}, {Q("MAX"), "*"}}),
      (Lines{"[BEGIN_diDATA]", "1^ALPHA TEAM", "2^BRAVO TEAM", "3^CHARLIE TEAM", "[END_diDATA]"}));
  // Without P the section marks have no brackets, and the values follow entry by entry under
  // ".01^1", the field list and the number of fields.
  EXPECT_EQ(List404_51({{Q("MAX"), "*"}}),
            (Lines{"BEGIN_IENs", "1", "2", "3", "END_IENs", "BEGIN_IDVALUES", ".01^1", "ALPHA TEAM",
                   "BRAVO TEAM", "CHARLIE TEAM", "END_IDVALUES"}));
}

TEST_F(ListerTest, ExternalAndInternalValuesOfEveryKind) {
  Lines external = Lister({{Q("FILE"), "404.51"},
                           {Q("FIELDS"), ".01;.03;.05;.08;201;204;"},
                           {Q("FLAGS"), "P"},
                           {Q("MAX"), "1"}});
  EXPECT_EQ(external[3], "1^ALPHA TEAM^PRIMARY CARE^YES^10^1^JAN 01, 2020");
  Lines internal = Lister({{Q("FILE"), "404.51"},
                           {Q("FIELDS"), ".01;.03;.05;.08;201;204;"},
                           {Q("FLAGS"), "IP"},
                           {Q("MAX"), "1"}});
  EXPECT_EQ(internal[3], "1^ALPHA TEAM^1^1^10^1^3200101");
}

TEST_F(ListerTest, PagesThroughSevenEntriesThreeAtATime) {
  int ien = 4;
  // The names follow the alphabet after the three seeded ones, so index order and number order
  // agree on every page.
  for (std::string name : {"DELTA TEAM", "ECHO TEAM", "FOXTROT TEAM", "GOLF TEAM"})
    Put("404.51", std::to_string(ien++), {{".01", name}});
  Request from;
  std::vector<Lines> pages;
  for (int page = 0; page < 3; ++page) {
    Request r = {{Q("FLAGS"), "P"}, {Q("MAX"), "3"}};
    r.insert(r.end(), from.begin(), from.end());
    Lines result = List404_51(r);
    pages.push_back(Section(result, "[BEGIN_diDATA]", "[END_diDATA]"));
    from.clear();
    // After the first page the line is "MORE^CHARLIE TEAM^3": pieces 2 and 3 become the place
    // after which the next page starts. The third page holds the one entry left over and has no
    // such line.
    if (result.front() == "[Misc]") {
      from = {{Q("FROM"), Piece(result[1], "^", 2)},
              {Q("FROM") + "," + Q("IEN"), Piece(result[1], "^", 3)}};
    }
    EXPECT_EQ(result.front() == "[Misc]", page < 2) << page;
  }
  EXPECT_EQ(pages[0], (Lines{"1^ALPHA TEAM", "2^BRAVO TEAM", "3^CHARLIE TEAM"}));
  EXPECT_EQ(pages[1], (Lines{"4^DELTA TEAM", "5^ECHO TEAM", "6^FOXTROT TEAM"}));
  EXPECT_EQ(pages[2], (Lines{"7^GOLF TEAM"}));
}

TEST_F(ListerTest, PagingContinuesInsideOneIndexValue) {
  // Three teams of the same name: the page boundary falls between entries of one value.
  Put("404.51", "7", {{".01", "BRAVO TEAM"}});
  Put("404.51", "8", {{".01", "BRAVO TEAM"}});
  Lines first = List404_51({{Q("FLAGS"), "P"}, {Q("MAX"), "2"}});
  ASSERT_EQ(first[1], "MORE^BRAVO TEAM^2");
  // FROM with a name alone starts after all entries of that name, so 7 and 8 would be skipped. The
  // entry number 2 makes the list go on inside the name.
  Lines second = List404_51({{Q("FLAGS"), "P"},
                             {Q("MAX"), "2"},
                             {Q("FROM"), "BRAVO TEAM"},
                             {Q("FROM") + "," + Q("IEN"), "2"}});
  EXPECT_EQ(second[1], "MORE^BRAVO TEAM^8");
  EXPECT_EQ(Section(second, "[BEGIN_diDATA]", "[END_diDATA]"),
            (Lines{"7^BRAVO TEAM", "8^BRAVO TEAM"}));
}

TEST_F(ListerTest, StepsForwardAndBackwardFromAName) {
  // FROM is left out of the answer in both directions: after ALPHA TEAM comes BRAVO TEAM, and
  // before BRAVO TEAM comes ALPHA TEAM. The backward step has no MORE line, since nothing lies
  // before entry 1.
  Lines next = List404_51({{Q("FLAGS"), "P"}, {Q("MAX"), "1"}, {Q("FROM"), "ALPHA TEAM"}});
  EXPECT_EQ(next, (Lines{"[Misc]", "MORE^BRAVO TEAM^2", "[BEGIN_diDATA]", "2^BRAVO TEAM",
                         "[END_diDATA]"}));
  Lines previous = List404_51({{Q("FLAGS"), "BP"}, {Q("MAX"), "1"}, {Q("FROM"), "BRAVO TEAM"}});
  EXPECT_EQ(previous, (Lines{"[BEGIN_diDATA]", "1^ALPHA TEAM", "[END_diDATA]"}));
  Lines backwards = List404_51({{Q("FLAGS"), "BP"}, {Q("MAX"), "*"}});
  EXPECT_EQ(Section(backwards, "[BEGIN_diDATA]", "[END_diDATA]"),
            (Lines{"3^CHARLIE TEAM", "2^BRAVO TEAM", "1^ALPHA TEAM"}));
}

TEST_F(ListerTest, PartialValueAndScreen) {
  // PART keeps names that begin with it, and the screen then narrows those further: "C" finds
  // CHARLIE TEAM, but the activity screen drops it, as that team is inactive.
  struct Case {
    std::string part, screen;
    Lines entries;
  } cases[] = {
      {"B", "", {"2^BRAVO TEAM"}},
      {"", "", {"1^ALPHA TEAM", "2^BRAVO TEAM", "3^CHARLIE TEAM"}},
      {"", "IF $$ACTHISTB^SCAPMCU1(404.58,Y)", {"1^ALPHA TEAM", "2^BRAVO TEAM"}},
      {"", "I $P(^(0),U,5)=1", {"1^ALPHA TEAM"}},
      {"C", "IF $$ACTHISTB^SCAPMCU1(404.58,Y)", {}},
      {"Z", "", {}},
  };
  for (const Case& c : cases) {
    Request r = {{Q("FLAGS"), "P"}, {Q("MAX"), "*"}, {Q("PART"), c.part}};
    if (!c.screen.empty()) r.push_back({Q("SCREEN"), c.screen});
    EXPECT_EQ(Section(List404_51(r), "[BEGIN_diDATA]", "[END_diDATA]"), c.entries)
        << c.part << " " << c.screen;
  }
}

TEST_F(ListerTest, ScreenedPagesStillFillUp) {
  for (int i = 4; i <= 9; ++i)
    Put("404.51", std::to_string(i), {{".01", "TEAM " + std::to_string(i)}, {".05", "1"}});
  // The comma in the screen means "and": piece 5 must be 1 and the entry number even. Entry 5
  // fails and does not use up a place, so two places go to 4 and 6. MORE follows because 8 would
  // pass as well.
  Lines page = List404_51({{Q("FLAGS"), "P"},
                           {Q("MAX"), "2"},
                           {Q("PART"), "TEAM"},
                           {Q("SCREEN"), "IF $P(^(0),U,5)=1,Y#2=0"}});
  EXPECT_EQ(page[1], "MORE^TEAM 6^6");
  EXPECT_EQ(Section(page, "[BEGIN_diDATA]", "[END_diDATA]"), (Lines{"4^TEAM 4", "6^TEAM 6"}));
}

TEST_F(ListerTest, ScreensOutsideTheSubsetAreRefusedWithoutRunning) {
  // A set, a DO, an unknown function and a kill. The answer is an error section with no data
  // before it.
  for (std::string screen :
       {"S ^SCTM(404.51,1,0)=\"X\"", "D ^ZZTOP", "IF $$NOPE^NOWHERE(Y)", "K ^SCTM"}) {
    Lines result = List404_51({{Q("FLAGS"), "P"}, {Q("SCREEN"), screen}});
    EXPECT_EQ(result.front(), "[BEGIN_diERRORS]") << screen;
    EXPECT_EQ(ErrorNumbers(result), (std::vector<std::string>{"120"})) << screen;
  }
  // Had the set or the kill run, the name in this node would be changed or gone.
  EXPECT_EQ(Node("^SCTM(404.51,1,0)").value_or("").substr(0, 10), "ALPHA TEAM");
}

TEST_F(ListerTest, PointerIndexesMatchByNumberOrByName) {
  // The position picker: team 12's positions by the team's number in index C.
  Put("404.57", "4", {{".01", "OTHER"}, {".02", "2"}});
  // Index C holds team numbers, so PART is the number 1. The screen tests the team in piece 2
  // again and wants an active position; entry 4 is on team 2 and stays out.
  Lines by_team = Lister({{Q("FILE"), "404.57"},
                          {Q("FIELDS"), ".01;"},
                          {Q("FLAGS"), "IP"},
                          {Q("MAX"), "*"},
                          {Q("PART"), "1"},
                          {Q("SCREEN"), "IF $P(^(0),U,2)=1,+$$ACTTP^SCMCTPU(Y)=1"},
                          {Q("XREF"), "C"}});
  EXPECT_EQ(Section(by_team, "[BEGIN_diDATA]", "[END_diDATA]"),
            (Lines{"1^DOCTOR ONE", "2^NURSE ONE", "3^RESIDENT ONE"}));
  // A staff history by the name of its position in index B.
  Lines by_name = Lister({{Q("FILE"), "404.52"},
                          {Q("FIELDS"), ".01;.02;.03;.04;.05;"},
                          {Q("FLAGS"), "P"},
                          {Q("PART"), "DOCTOR ONE"},
                          {Q("SCREEN"), "IF $P(^(0),U,1)=\"1\""},
                          {Q("XREF"), "B"}});
  EXPECT_EQ(Section(by_name, "[BEGIN_diDATA]", "[END_diDATA]"),
            (Lines{"1^DOCTOR ONE^JAN 01, 2020^DOCTOR,ALPHA^ACTIVE^"}));
}

TEST_F(ListerTest, IndexValuesAndWriteIdentifiers) {
  // "WIDIX" carries two options, WID and IX, and each adds its own section. In "WID^1^2" the entry
  // number comes first, then the count of identifier lines.
  Lines result = Lister({{Q("FILE"), "2"}, {Q("FIELDS"), ".01;"}, {Q("OPTIONS"), "WIDIX"}});
  EXPECT_EQ(Section(result, "BEGIN_IXVALUES", "END_IXVALUES"),
            (Lines{"1", "PATIENT,ONE", "PATIENT,TWO"}));
  EXPECT_EQ(
      Section(result, "BEGIN_WIDVALUES", "END_WIDVALUES"),
      (Lines{"WID^1^2", "JAN 01, 1950", "000001234", "WID^2^2", "FEB 02, 1960", "000005678"}));
  // In the packed layout the identifier lines become further pieces of the entry's row.
  Lines packed = Lister({{Q("FILE"), "2"},
                         {Q("FIELDS"), ".01;"},
                         {Q("FLAGS"), "P"},
                         {Q("ID"), ".02;"},
                         {Q("OPTIONS"), "WID"}});
  EXPECT_EQ(packed[1], "1^PATIENT,ONE^JAN 01, 1950^000001234");
}

TEST_F(ListerTest, SubfileUnderItsParent) {
  // Both spellings, with and without the leading comma, name patient 1 as the parent.
  for (std::string iens : {"1,", ",1,"})
    EXPECT_EQ(Section(Lister({{Q("FILE"), "2.001"},
                              {Q("FIELDS"), ".01;.03;"},
                              {Q("FLAGS"), "P"},
                              {Q("IENS"), iens}}),
                      "[BEGIN_diDATA]", "[END_diDATA]"),
              (Lines{"1^ALPHA CLINIC^JAN 01, 2024"}))
        << iens;
  EXPECT_EQ(ErrorNumbers(Lister({{Q("FILE"), "2.001"}, {Q("IENS"), "9,"}})),
            (std::vector<std::string>{"601"}));
}

TEST_F(ListerTest, RefusesWhatItCannotList) {
  // These go to Lister directly, since List404_51 would supply a file. In turn: an unknown file,
  // no file, an unknown field, an unknown index, an index over two fields, a negative maximum, an
  // unknown flag, a subfile without its parent, and a subscript with a stray quote.
  struct Case {
    Request request;
    std::string error;
  } cases[] = {
      {{{Q("FILE"), "999"}}, "401"},
      {{{Q("FIELDS"), ".01;"}}, "202"},
      {{{Q("FILE"), "404.51"}, {Q("FIELDS"), ".77;"}}, "501"},
      {{{Q("FILE"), "404.51"}, {Q("XREF"), "ZZ"}}, "202"},
      {{{Q("FILE"), "404.57"}, {Q("XREF"), "APRIMARY"}}, "202"},
      {{{Q("FILE"), "404.51"}, {Q("MAX"), "-1"}}, "202"},
      {{{Q("FILE"), "404.51"}, {Q("FLAGS"), "Z"}}, "202"},
      {{{Q("FILE"), "2.001"}}, "202"},
      {{{"FILE\"", "404.51"}}, "202"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorNumbers(Lister(c.request)), (std::vector<std::string>{c.error}))
        << c.request.front().first << "=" << c.request.front().second;
}

}  // namespace
}  // namespace zepa::dd::test
