/*
 * Checks the text form of a global reference: parsing it into a name and a list of subscripts,
 * printing it back, and refusing malformed text. Parsed subscripts are plain strings that do not
 * remember whether they were quoted, so printing has to decide on quotes from the subscript
 * itself. Complete references go through ParseGlobalRef, while ParseGlobalRoot also takes text
 * that stops after an open parenthesis or a comma.
 */
#include "server/store/global_ref.h"

#include <gtest/gtest.h>

namespace zepa::store {
namespace {

TEST(GlobalRefTest, ParsesAndPrintsInCanonicForm) {
  // 1E2 is stored as 100. "1" in quotes is the same subscript as 1 and prints bare; "01" is not
  // canonic, so it stays a string and keeps its quotes.
  struct Case {
    const char* text;
    GlobalRef ref;
    const char* printed;
  } cases[] = {
      {"^SCTM(404.57,12,0)", {"SCTM", {"404.57", "12", "0"}}, "^SCTM(404.57,12,0)"},
      {"^SD(404.91,1,\"ZEPA\")", {"SD", {"404.91", "1", "ZEPA"}}, "^SD(404.91,1,\"ZEPA\")"},
      {"^X(\"A\"\"B\",\"\")", {"X", {"A\"B", ""}}, "^X(\"A\"\"B\",\"\")"},
      {"^%ZIS(1,5,\"SUBTYPE\")", {"%ZIS", {"1", "5", "SUBTYPE"}}, "^%ZIS(1,5,\"SUBTYPE\")"},
      {"^XUSEC", {"XUSEC", {}}, "^XUSEC"},
      {"^X(01,1.50,-.5,+7,1E2)", {"X", {"1", "1.5", "-.5", "7", "100"}}, "^X(1,1.5,-.5,7,100)"},
      {"^X(\"1\",\"01\")", {"X", {"1", "01"}}, "^X(1,\"01\")"},
  };
  for (const auto& c : cases) {
    GlobalRef ref = ParseGlobalRef(c.text);
    EXPECT_EQ(ref, c.ref) << c.text;
    EXPECT_EQ(FormatGlobalRef(ref), c.printed);
    EXPECT_EQ(ParseGlobalRef(FormatGlobalRef(ref)), ref);
  }
}

TEST(GlobalRefTest, RefusesWhatIsNotAReference) {
  for (const char* bad :
       {"", "SCTM(1)", "^", "^1X(1)", "^X(", "^X()", "^X(1", "^X(1,)", "^X(A)", "^X(\"a)", "^X(1)x",
        "^X(1)(2)", "^X(.)", "^X(1E)", "^X( 1)", "^X-1", "^ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF(1)"})
    EXPECT_THROW(ParseGlobalRef(bad), GlobalRefError) << bad;
}

TEST(GlobalRefTest, RootsMayBeOpen) {
  EXPECT_EQ(ParseGlobalRoot("^SCTM(404.52,"), (GlobalRef{"SCTM", {"404.52"}}));
  EXPECT_EQ(ParseGlobalRoot("^SC("), (GlobalRef{"SC", {}}));
  EXPECT_EQ(ParseGlobalRoot("^SCTM(404.57)"), (GlobalRef{"SCTM", {"404.57"}}));
  EXPECT_EQ(ParseGlobalRoot("^DPT(5,\"DE\","), (GlobalRef{"DPT", {"5", "DE"}}));
  EXPECT_THROW(ParseGlobalRef("^SCTM(404.52,"), GlobalRefError);
  // One trailing comma adds no subscript, but a second one leaves a gap and is refused even for a
  // root.
  EXPECT_THROW(ParseGlobalRoot("^SCTM(404.52,,"), GlobalRefError);
}

}  // namespace
}  // namespace zepa::store
