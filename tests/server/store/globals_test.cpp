/*
 * Exercises Globals against a real database file: sibling order, node state, subtree kills, node
 * walks and stored bytes. The fixture gives each test a fresh folder and database with one leased
 * connection, so no test sees another's nodes. Tests fill the store through Set and read it back
 * through the same object. References are mostly written as M text and parsed by R, which makes
 * the tests depend on ParseGlobalRef too.
 */
#include "server/store/globals.h"

#include <gtest/gtest.h>

#include "tests/server/store/temp_dir.h"

namespace zepa::store {
namespace {

GlobalRef R(const char* text) {
  return ParseGlobalRef(text);
}

class GlobalsTest : public ::testing::Test {
 protected:
  // Declaration order matters: the folder must exist before the database opens in it, and Globals
  // needs the lease. Destruction runs in reverse, so the folder is removed last.
  testing::TempDir dir_;
  Database db_{dir_.File("globals.db")};
  Database::Lease lease_ = db_.Acquire();
  Globals g_{*lease_};

  // Feeds each answer of Order back in as the next starting point. The empty subscript is both the
  // start and the end mark, in either direction, so the loop must test for it before storing.
  std::vector<std::string> Walk(const char* parent, int direction) {
    std::vector<std::string> out;
    GlobalRef cursor = R(parent).Child("");
    for (;;) {
      cursor.subscripts.back() = g_.Order(cursor, direction);
      if (cursor.subscripts.back().empty()) return out;
      out.push_back(cursor.subscripts.back());
    }
  }
};

TEST_F(GlobalsTest, OrderWalksSiblingsInCollationOrderBothWays) {
  // Set out of order, some with children only, so $ORDER must skip whole subtrees. "10" is
  // canonic, so ^X("10",...) is below the number 10.
  for (const char* ref : {"^X(\"B\")", "^X(10)", "^X(2,1)", "^X(-1)", "^X(\"10\",\"A\",1)",
                          "^X(.5)", "^X(2)", "^X(\"A\")", "^X(1E2,0)", "^Y(1)"})
    g_.Set(R(ref), "v");
  // Nine references under ^X make seven siblings, because 2 and 10 each occur twice. 1E2 is read
  // as the number 100, which exists only through its child 0.
  std::vector<std::string> forward = {"-1", ".5", "2", "10", "100", "A", "B"};
  EXPECT_EQ(Walk("^X", 1), forward);
  std::vector<std::string> backward(forward.rbegin(), forward.rend());
  EXPECT_EQ(Walk("^X", -1), backward);
  EXPECT_EQ(g_.Order(R("^X(2)"), 1), "10");
  // The starting subscript need not exist: nothing is stored at 3, and going backward from there
  // finds 2.
  EXPECT_EQ(g_.Order(R("^X(3)"), -1), "2");
  EXPECT_EQ(g_.Order(R("^X(\"B\")"), 1), "");
  EXPECT_EQ(g_.Order(R("^X(2,\"\")"), 1), "1");
  EXPECT_EQ(g_.Order(R("^Z(\"\")"), 1), "");
  EXPECT_EQ(g_.CountChildren(R("^X")), 7);
  EXPECT_EQ(g_.CountChildren(R("^X(10,1)")), 0);
}

// Siblings fetches a few rows at a time: the walks cross several fetches, some of them ending
// inside a sibling's subtree, and must give what $ORDER gives step by step.
TEST_F(GlobalsTest, SiblingsWalkAsOrderDoes) {
  for (int n = 1; n <= 40; ++n) {
    g_.Set(R(("^X(" + std::to_string(n) + ")").c_str()), "v");
    // 7, 14, 21, 28 and 35 each get 20 children, so a walk has to pass those rows to reach the
    // next sibling.
    if (n % 7 == 0)
      for (int k = 1; k <= 20; ++k)
        g_.Set(R(("^X(" + std::to_string(n) + "," + std::to_string(k) + ")").c_str()), "v");
  }
  g_.Set(R("^X(\"A\",1)"), "v");
  g_.Set(R("^Y(1)"), "v");
  for (const char* from : {"^X(\"\")", "^X(7)", "^X(13)", "^X(\"A\")", "^X(\"B\")"})
    for (int direction : {1, -1}) {
      std::vector<std::string> expected, walked, first_three;
      GlobalRef cursor = R(from);
      for (std::string s; !(s = g_.Order(cursor, direction)).empty(); cursor.subscripts.back() = s)
        expected.push_back(s);
      // Returning true asks for the next sibling, and false ends the walk.
      g_.Siblings(R(from), direction, [&](const std::string& s) {
        walked.push_back(s);
        return true;
      });
      EXPECT_EQ(walked, expected) << from << " " << direction;
      g_.Siblings(R(from), direction, [&](const std::string& s) {
        first_three.push_back(s);
        return first_three.size() < 3;
      });
      // Taking the minimum keeps resize from padding a short list with empty strings; forward from
      // "B", for instance, there are no siblings at all.
      expected.resize(std::min<size_t>(expected.size(), 3));
      EXPECT_EQ(first_three, expected) << from << " " << direction;
    }
}

TEST_F(GlobalsTest, DataGetAndKillFollowTheTree) {
  g_.Set(R("^SCTM(404.57,12,0)"), "DOC^12");
  g_.Set(R("^SCTM(404.57,12,1)"), "X");
  g_.Set(R("^SCTM(404.57,13,0)"), "NURSE^12");
  g_.Set(R("^SCTM(404.57)"), "header");
  // Sorts just after 404.57, so a Data or Kill range that reached too far would touch it.
  g_.Set(R("^SCTM(404.570001,1)"), "neighbour");
  struct Case {
    const char* ref;
    int data;
  } cases[] = {
      {"^SCTM(404.57)", 11},
      {"^SCTM(404.57,12)", 10},
      {"^SCTM(404.57,12,0)", 1},
      {"^SCTM(404.57,14)", 0},
      {"^SCTM", 10},
      {"^SCTM(404.57,12,0,1)", 0},
  };
  // Data adds 1 for a value and 10 for descendants: ^SCTM(404.57) has both and gives 11, while
  // ^SCTM(404.57,12) has only descendants and gives 10.
  for (const auto& c : cases) EXPECT_EQ(g_.Data(R(c.ref)), c.data) << c.ref;
  EXPECT_EQ(g_.Get(R("^SCTM(404.57,12,0)")), "DOC^12");
  EXPECT_EQ(g_.Get(R("^SCTM(404.57,12)")), std::nullopt);

  g_.Kill(R("^SCTM(404.57,12)"));
  EXPECT_EQ(g_.Data(R("^SCTM(404.57,12)")), 0);
  EXPECT_EQ(g_.Get(R("^SCTM(404.57,13,0)")), "NURSE^12");
  EXPECT_EQ(g_.Get(R("^SCTM(404.57)")), "header");
  g_.Kill(R("^SCTM(404.57)"));
  EXPECT_EQ(g_.Data(R("^SCTM(404.57)")), 0);
  EXPECT_EQ(g_.Get(R("^SCTM(404.570001,1)")), "neighbour");
  g_.Set(R("^SCTM"), "root");
  EXPECT_EQ(g_.Data(R("^SCTM")), 11);
  EXPECT_EQ(g_.Get(R("^SCTM")), "root");
  g_.Kill(R("^SCTM"));
  EXPECT_EQ(g_.Data(R("^SCTM")), 0);
}

TEST_F(GlobalsTest, NextNodeVisitsASubtreeInOrder) {
  for (const char* ref : {"^D(1)", "^D(1,\"B\")", "^D(1,2,3)", "^D(1,10)", "^D(2)", "^C(1,5)"})
    g_.Set(R(ref), ref);
  std::vector<std::string> seen;
  GlobalRef within = R("^D(1)");
  GlobalRef at = within;
  // The walk starts after `at`, so ^D(1) itself is not reported although it has a value, and it
  // ends before ^D(2), which lies outside `within`. Each value is its own reference text, which
  // shows that value and reference belong together.
  while (auto node = g_.NextNode(at, within)) {
    seen.push_back(FormatGlobalRef(node->ref));
    EXPECT_EQ(node->value, seen.back());
    at = node->ref;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"^D(1,2,3)", "^D(1,10)", "^D(1,\"B\")"}));
}

TEST_F(GlobalsTest, ValuesKeepEveryByteAndEmptySubscriptsAreRefused) {
  // The explicit length keeps the bytes after the NUL; without it the string would end at "A".
  std::string bytes("A\0B\xFF^\r\n", 7);
  g_.Set(R("^V(1)"), bytes);
  g_.Set(R("^V(2)"), "");
  EXPECT_EQ(g_.Get(R("^V(1)")), bytes);
  EXPECT_EQ(g_.Get(R("^V(2)")), "");
  EXPECT_EQ(g_.Data(R("^V(2)")), 1);
  EXPECT_THROW(g_.Set(R("^V(1,\"\")"), "x"), GlobalRefError);
  // Building the reference by hand bypasses the parser, so the exception has to come from Set.
  EXPECT_THROW(g_.Set(GlobalRef{"1V", {"1"}}, "x"), GlobalRefError);
}

}  // namespace
}  // namespace zepa::store
