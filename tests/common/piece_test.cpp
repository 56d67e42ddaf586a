/*
 * Pins down Piece, which returns the n-th field counting from 1 and empty text outside that range,
 * and SplitLines, which cuts at CRLF, lone CR and lone LF.
 */
#include "common/piece.h"

#include <gtest/gtest.h>

using zepa::Piece;

TEST(Piece, CutsAtEveryDelimiter) {
  struct Case {
    const char* text;
    const char* delim;
    int n;
    const char* want;
  } cases[] = {
      {"a^b^c", "^", 1, "a"},    {"a^b^c", "^", 2, "b"},    {"a^b^c", "^", 3, "c"},
      {"a^b^c", "^", 4, ""},     {"a^b^c", "^", 0, ""},     {"abc", "^", 1, "abc"},
      {"abc", "^", 2, ""},       {"x;;y;;z", ";;", 2, "y"}, {"^lead", "^", 1, ""},
      {"^lead", "^", 2, "lead"}, {"", "^", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Piece(c.text, c.delim, c.n), c.want) << c.text << " " << c.n;
}

TEST(SplitLines, HandlesEveryLineEnd) {
  using V = std::vector<std::string>;
  EXPECT_EQ(zepa::SplitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  // A line end closes its line, so a trailing one adds no empty entry.
  EXPECT_EQ(zepa::SplitLines("a\r\n"), (V{"a"}));
  EXPECT_EQ(zepa::SplitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(zepa::SplitLines(""), V{});
}
