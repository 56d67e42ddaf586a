/*
 * Sends edits and additions through the filer and checks both the lines it answers and the global
 * nodes it leaves behind. The tests cover numbering, index upkeep, refusals, security keys,
 * word-processing text, canonic values and record locks. A request line reads
 * file^field^entry^value, where "+1," stands for an entry still to be numbered and "@" asks for
 * deletion. The last test needs no database: it exercises the memo of activity answers by itself.
 */
#include <gtest/gtest.h>

#include "dd_fixture.h"
#include "server/dd/assignment_rules.h"
#include "server/dd/files/code_sets.h"
#include "server/store/locks.h"

namespace zepa::dd::test {
namespace {

class FilerTest : public DdTest {
 protected:
  // A new fixture is built for each test, so the entry numbers expected below count from the
  // seeded data and not from what another test added.
  void SetUp() override { Seed(); }
};

TEST_F(FilerTest, AddsANewEntryAndAnswersItsNumber) {
  Lines result = Filer("ADD", {{"1", "404.51^.01^+1,^DELTA TEAM"},
                               {"2", "404.51^.03^+1,^1"},
                               {"3", "404.51^.06^+1,^1"},
                               {"4", "404.51^.07^+1,^1"},
                               {"5", "404.51^.05^+1,^1"}});
  // The answer pairs the placeholder with the number given, which is how the caller learns where
  // its entry went.
  EXPECT_EQ(result, (Lines{"[Data]", "+1,^4"}));
  // Values go to the piece the dictionary names, whatever the order of the lines: .05 is sent last
  // but lands in piece 5, and the fields not sent leave pieces 2 and 4 empty.
  EXPECT_EQ(Node("^SCTM(404.51,4,0)"), "DELTA TEAM^^1^^1^1^1");
  EXPECT_EQ(Data("^SCTM(404.51,\"B\",\"DELTA TEAM\",4)"), 1);
  // The next addition takes the next number, never one given before.
  Filer("ADD", {{"1", "404.51^.01^4,^@"}});
  // Entry 4 has just been deleted and is free, so an answer of 4 would mean that numbers are
  // reused.
  EXPECT_EQ(Filer("ADD", {{"1", "404.51^.01^+1,^ECHO TEAM"},
                          {"2", "404.51^.03^+1,^1"},
                          {"3", "404.51^.06^+1,^1"},
                          {"4", "404.51^.07^+1,^1"}}),
            (Lines{"[Data]", "+1,^5"}));
}

TEST_F(FilerTest, EditsMoveTheIndexNodes) {
  EXPECT_EQ(Filer("EDIT", {{"1", "404.51^.01^2,^ZULU TEAM"}, {"2", "404.51^.08^2,^25"}}),
            (Lines{"[Data]"}));
  // Only pieces 1 and 8 come from this call; the others keep their seeded values.
  EXPECT_EQ(Node("^SCTM(404.51,2,0)"), "ZULU TEAM^^2^^0^2^1^25");
  // Data answers 0 when a node has neither a value nor anything below it, so no entry at all is
  // left under the old name.
  EXPECT_EQ(Data("^SCTM(404.51,\"B\",\"BRAVO TEAM\")"), 0);
  EXPECT_EQ(Data("^SCTM(404.51,\"B\",\"ZULU TEAM\",2)"), 1);
  // A position moved to another team leaves the first team's composite indexes.
  Filer("EDIT", {{"1", "404.57^.02^2,^2"}});
  // Position 2, NURSE ONE, moves from team 1 to team 2. Its name does not change, yet the indexes
  // that combine name and team must move as well.
  EXPECT_EQ(Data("^SCTM(404.57,\"C\",1,2)"), 0);
  EXPECT_EQ(Data("^SCTM(404.57,\"C\",2,2)"), 1);
  EXPECT_EQ(Data("^SCTM(404.57,\"ATMPOS\",2,\"NURSE ONE\",2)"), 1);
  EXPECT_EQ(Node("^SCTM(404.57,\"APRIMARY\",\"NURSE ONE\",2)"), "2");
  EXPECT_EQ(Data("^SCTM(404.57,\"APRIMARY\",\"NURSE ONE\",1)"), 0);
}

TEST_F(FilerTest, OneRefusedValueFilesNothing) {
  // The telephone number is acceptable; the other two lines are not, as 7 is no code of field .05
  // and "ten" is no number.
  Lines result = Filer(
      "EDIT",
      {{"1", "404.51^.02^1,^555-0199"}, {"2", "404.51^.05^1,^7"}, {"3", "404.51^.08^1,^ten"}});
  // Two errors from one call show that checking goes on after the first refusal, so the user sees
  // all problems at once.
  EXPECT_EQ(ErrorNumbers(result), (std::vector<std::string>{"701", "701"}));
  EXPECT_EQ(result.front(), "[BEGIN_diERRORS]");
  EXPECT_EQ(result[1], "701^2^404.51^1,^.05^3");
  // The telephone number is still 555-0100: a good value is not filed when its neighbours are
  // refused.
  EXPECT_EQ(Node("^SCTM(404.51,1,0)"), "ALPHA TEAM^555-0100^1^^1^1^1^10^^0");
}

TEST_F(FilerTest, RefusalsOfEntriesAndFields) {
  // The lone team name lacks .03, .06 and .07, hence 311 three times. 712 is the deletion of a
  // required field, 601 an entry that does not exist, 501 an unknown field and 701 a pointer to a
  // missing entry. 740 is a name already taken, on adding and on renaming alike. The 202 cases are
  // malformed calls: an unknown mode, a line cut short, an entry path too deep for its file, and
  // "+1," used for two files.
  struct Case {
    std::string mode;
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<std::string> errors;
  } cases[] = {
      {"ADD", {{"1", "404.51^.01^+1,^LONELY TEAM"}}, {"311", "311", "311"}},
      {"EDIT", {{"1", "404.51^.03^1,^@"}}, {"712"}},
      {"EDIT", {{"1", "404.51^.01^9,^NOBODY"}}, {"601"}},
      {"EDIT", {{"1", "404.51^201^1,^5"}}, {"520"}},
      {"EDIT", {{"1", "404.51^.99^1,^5"}}, {"501"}},
      {"EDIT", {{"1", "404.51^.03^1,^99"}}, {"701"}},
      {"ADD",
       {{"1", "404.57^.01^+1,^NURSE ONE"}, {"2", "404.57^.02^+1,^1"}, {"3", "404.57^.03^+1,^1"}},
       {"740"}},
      {"ADD",
       {{"1", "404.51^.01^+1,^BRAVO TEAM"},
        {"2", "404.51^.03^+1,^1"},
        {"3", "404.51^.06^+1,^1"},
        {"4", "404.51^.07^+1,^1"}},
       {"740"}},
      {"EDIT", {{"1", "404.51^.01^1,^BRAVO TEAM"}}, {"740"}},
      {"LOOK", {{"1", "404.51^.02^1,^555"}}, {"202"}},
      {"EDIT", {{"1", "404.51^.02"}}, {"202"}},
      {"EDIT", {{"1", "404.51^.02^1,2,^5550"}}, {"202"}},
      {"ADD", {{"1", "404.51^.01^+1,^X TEAM"}, {"2", "404.58^.01^+1,^1"}}, {"202"}},
  };
  // The teams, positions and team histories all lie in ^SCTM: a refusal leaves every node of
  // it as it was, the file header included.
  auto everything = [&] {
    std::vector<std::string> nodes;
    // With no subscripts the reference covers the whole global, and as the second argument of
    // NextNode it bounds the walk.
    store::GlobalRef all{"SCTM", {}};
    for (auto n = globals().NextNode(all, all); n; n = globals().NextNode(n->ref, all))
      nodes.push_back(store::FormatGlobalRef(n->ref) + "=" + n->value);
    return nodes;
  };
  // Taken once before the loop: each refusal has to leave this same state, so a stray node from
  // one case would show in the later ones too.
  const std::vector<std::string> before = everything();
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumbers(Filer(c.mode, c.lines)), c.errors) << c.lines.front().second;
    EXPECT_EQ(everything(), before) << c.lines.front().second;
  }
  EXPECT_EQ(Node("^SCTM(404.51,1,0)"), "ALPHA TEAM^555-0100^1^^1^1^1^10^^0");
}

TEST_F(FilerTest, SecurityKeys) {
  HoldKeys({});
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.51^.02^1,^555-0111"}})),
            (std::vector<std::string>{"230"}));
  // Patient assignments need no key to change, but removing data needs the delete key.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.1^1,^1"}}), (Lines{"[Data]"}));
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.42^.1^1,^@"}})),
            (std::vector<std::string>{"230"}));
  // Deleting field .01 means deleting the whole entry, and that needs the delete key just the
  // same.
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.42^.01^1,^@"}})),
            (std::vector<std::string>{"230"}));
  // An empty value for a filled field deletes it as "@" does; for an empty one it is nothing.
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.42^.1^1,^"}})),
            (std::vector<std::string>{"230"}));
  // Piece 10 still holds the 1 filed above, after three refused attempts to remove it.
  EXPECT_EQ(Node("^SCPT(404.42,1,0)").value_or("").substr(0, 26), "1^3240101^1^^^^^1^^1");
  // Field .09 is already empty, so nothing is removed and no key is asked for.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.09^1,^"}}), (Lines{"[Data]"}));
  HoldKeys({kDeleteKey});
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.1^1,^"}}), (Lines{"[Data]"}));
  // Puts the value back so that the "@" in the next call has something to delete.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.1^1,^1"}}), (Lines{"[Data]"}));
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.1^1,^@"}}), (Lines{"[Data]"}));
  HoldKeys({kSetupKey});
  // The setup key allows changes to a team but not removals. Two lines give only one error because
  // field .04 is empty and its line deletes nothing.
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.51^.02^1,^@"}, {"2", "404.51^.04^1,^"}})),
            (std::vector<std::string>{"230"}));
  EXPECT_EQ(Node("^SCTM(404.51,1,0)").value_or("").substr(0, 20), "ALPHA TEAM^555-0100^");
  // "@" for a value that is not there deletes nothing.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.51^.04^1,^@"}}), (Lines{"[Data]"}));
}

TEST_F(FilerTest, DeletingAnEntryRemovesItsIndexNodes) {
  EXPECT_EQ(Filer("EDIT", {{"1", "404.57^.01^2,^@"}}), (Lines{"[Data]"}));
  EXPECT_EQ(Data("^SCTM(404.57,2)"), 0);
  for (std::string ref :
       {"^SCTM(404.57,\"B\",\"NURSE ONE\")", "^SCTM(404.57,\"C\",1,2)",
        "^SCTM(404.57,\"ATMPOS\",1,\"NURSE ONE\")", "^SCTM(404.57,\"APRIMARY\",\"NURSE ONE\")"})
    EXPECT_EQ(Data(ref), 0) << ref;
  // Position 1 is on the same team and must keep its index node; only the deleted entry's nodes
  // may go.
  EXPECT_EQ(Data("^SCTM(404.57,\"C\",1,1)"), 1);
}

TEST_F(FilerTest, WordProcessingRoundTrip) {
  // The value DDRROOT(1) is not stored. It says that the text follows in the lines whose first
  // subscript is 1, and the second subscript orders them.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.51^50^1,^DDRROOT(1)"},
                           {"1,1", "The first line ^ with a caret."},
                           {"1,2", ""},
                           {"1,3", "Third."}}),
            (Lines{"[Data]"}));
  Lines read = Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), "50;"}, {Q("IENS"), "1,"}});
  // The 3 counts the empty line too. The caret in the first line survives, as text lines are taken
  // whole and not split into pieces.
  EXPECT_EQ(read, (Lines{"[BEGIN_diDATA]", "404.51^1,^50^W^3", "The first line ^ with a caret.", "",
                         "Third.", "[END_diDATA]"}));
  // A memo emptied by the user sends one empty line: the text goes.
  EXPECT_EQ(Filer("EDIT", {{"2", "404.51^50^1,^DDRROOT(2)"}, {"2,1", ""}}), (Lines{"[Data]"}));
  EXPECT_EQ(Data("^SCTM(404.51,1,50)"), 0);
}

TEST_F(FilerTest, RequestedEntryNumbersAndSubentries) {
  // The extra line with the subscripts "IENs" and "1" asks that the entry standing as "+1," get
  // number 500 instead of the next one.
  Lines result = Filer("ADD", {{"1", "404.58^.01^+1,^2"},
                               {"2", "404.58^.02^+1,^3250601"},
                               {"3", "404.58^.03^+1,^0"},
                               {Q("IENs") + "," + Q("1"), "500"}});
  EXPECT_EQ(result, (Lines{"[Data]", "+1,^500"}));
  EXPECT_EQ(Data("^SCTM(404.58,\"ADATE\",2,3250601,500)"), 1);
  // Number 500 is now taken, and the call is refused rather than written over the entry or given
  // another number.
  EXPECT_EQ(ErrorNumbers(Filer("ADD", {{"1", "404.58^.01^+1,^2"},
                                       {"2", "404.58^.02^+1,^3250602"},
                                       {"3", "404.58^.03^+1,^1"},
                                       {Q("IENs") + "," + Q("1"), "500"}})),
            (std::vector<std::string>{"352"}));
  // The path runs from the inside out: "+1,2," is a new subentry of patient 2. It gets number 1
  // because subentries are numbered within their parent.
  EXPECT_EQ(Filer("ADD", {{"1", "2.001^.01^+1,2,^1"}, {"2", "2.001^.03^+1,2,^3250615"}}),
            (Lines{"[Data]", "+1,^1"}));
  EXPECT_EQ(Node("^DPT(2,\"CE\",1,0)"), "1^^3250615");
  EXPECT_EQ(Data("^DPT(2,\"CE\",\"B\",1,1)"), 1);
  EXPECT_EQ(ErrorNumbers(Filer("ADD", {{"1", "2.001^.01^+1,9,^1"}})),
            (std::vector<std::string>{"601"}));
}

// A header left past the range (as an older server could leave it) stops nobody: the next
// number is the lowest free one, and the header is left alone.
TEST_F(FilerTest, NumberingPastTheRangeGoesOnWithTheLowestFreeNumber) {
  globals().Set(store::ParseGlobalRef("^SCTM(404.51,0)"), "TEAM^404.51^1000000000000000");
  Lines team = {"404.51^.03^+1,^1", "404.51^.06^+1,^1", "404.51^.07^+1,^1"};
  EXPECT_EQ(
      Filer("ADD",
            {{"1", "404.51^.01^+1,^DELTA TEAM"}, {"2", team[0]}, {"3", team[1]}, {"4", team[2]}}),
      (Lines{"[Data]", "+1,^4"}));
  // Opens a gap at 2. With the header past the range the next addition fills it, unlike the usual
  // numbering, which goes on upwards.
  Filer("EDIT", {{"1", "404.51^.01^2,^@"}});
  EXPECT_EQ(
      Filer("ADD",
            {{"1", "404.51^.01^+1,^ECHO TEAM"}, {"2", team[0]}, {"3", team[1]}, {"4", team[2]}}),
      (Lines{"[Data]", "+1,^2"}));
  EXPECT_EQ(Node("^SCTM(404.51,0)"), "TEAM^404.51^1000000000000000");
}

TEST_F(FilerTest, ValuesAreStoredInCanonicForm) {
  // Trailing zeros are dropped, as is a zero before the decimal point: 3250615.134500 becomes
  // 3250615.1345, and 0.50 becomes .5. A value then has one spelling, which matters wherever it is
  // compared as text.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.42^.12^1,^3250615.134500"}, {"2", "404.52^.09^1,^0.50"}}),
            (Lines{"[Data]"}));
  EXPECT_EQ(Node("^SCPT(404.42,1,0)"), "1^3240101^1^^^^^1^^^^3250615.1345");
  EXPECT_EQ(Node("^SCTM(404.52,1,0)"), "1^3200101^2^1^^^^^.5");
}

TEST_F(FilerTest, LockFlagRefusesRecordsAnotherSessionHolds) {
  store::LockTable table;
  // Two owners on one table stand for two sessions. The table is declared first, so it outlives
  // both of them.
  store::LockOwner mine(table), theirs(table);
  ctx().caller.locks = &mine;
  ASSERT_TRUE(mine.Lock(store::ParseGlobalRef("^SCTM(404.51,1)"), {}));
  // With the K flag the filer looks at locks, and one held by the caller's own session is no
  // obstacle.
  EXPECT_EQ(Filer("EDIT", {{"1", "404.51^.02^1,^555-0101"}}, "K"), (Lines{"[Data]"}));
  EXPECT_TRUE(mine.Lock(store::ParseGlobalRef("^SCTM(404.51,1)"), {}));  // still held
  ASSERT_TRUE(theirs.Lock(store::ParseGlobalRef("^SCTM(404.51,2)"), {}));
  EXPECT_EQ(ErrorNumbers(Filer("EDIT", {{"1", "404.51^.02^2,^555-0102"}}, "K")),
            (std::vector<std::string>{"110"}));
  // Without the flag the same edit is filed although the other session still holds the record, so
  // callers that rely on locking must pass "K".
  EXPECT_EQ(Filer("EDIT", {{"1", "404.51^.02^2,^555-0102"}}), (Lines{"[Data]"}));
}

// A team and a position of one number, or one owner on two dates, are separate questions; a
// question asked again is answered from the memo until it is cleared.
TEST(ActivityMemo, KeepsEachAnswerByHistoryOwnerAndDateUntilCleared) {
  ActivityMemo memo;
  int asked = 0;
  // The returned function counts its calls through asked, so the test can tell a remembered answer
  // from a fresh one. It copies answer, because it is run after ask has returned.
  auto ask = [&](bool answer) {
    return [&asked, answer] {
      ++asked;
      return answer;
    };
  };
  struct Case {
    std::string_view file;
    std::string owner, date;
    bool answer;
  };
  // Each later case differs from the first in a single part, the file, the date or the owner, and
  // has the opposite answer. A memo that ignored any part would return true where false is
  // expected.
  const Case cases[] = {{"404.58", "5", "3250601", true},
                        {"404.59", "5", "3250601", false},
                        {"404.58", "5", "3250602", false},
                        {"404.58", "6", "3250601", false}};
  for (const Case& c : cases)
    EXPECT_EQ(memo.Active(c.file, c.owner, c.date, ask(c.answer)), c.answer);
  EXPECT_EQ(asked, 4);
  // The second pass offers the opposite answers. Getting the old ones back, with the count still
  // at 4, shows that the functions were not called.
  for (const Case& c : cases)
    EXPECT_EQ(memo.Active(c.file, c.owner, c.date, ask(!c.answer)), c.answer);
  EXPECT_EQ(asked, 4);
  memo.Clear();
  // This question was answered true before; after Clear it is asked afresh, and the new false is
  // what comes back.
  EXPECT_FALSE(memo.Active("404.58", "5", "3250601", ask(false)));
  EXPECT_EQ(asked, 5);
}

}  // namespace
}  // namespace zepa::dd::test
