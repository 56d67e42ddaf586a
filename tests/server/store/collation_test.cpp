#include "server/store/collation.h"

#include <gtest/gtest.h>

namespace zepa::store {
namespace {

using Subs = std::vector<std::string>;

// Single subscripts in M collation order: the empty subscript, canonic numbers by value, then
// everything else (including texts that only look numeric) in byte order.
const std::vector<std::string> kOrdered = {
    "",      "-1000",  "-10",    "-9.5",       "-1",  "-.5", "-.05", "0",
    ".001",  ".5",     "1",      "1.5",        "2",   "9",   "10",   "12",
    "100",   "404.51", "404.57", "3240101.12", " ",   "\"",  "+1",   "-",
    "-0",    ".",      "0.5",    "01",         "1.0", "1E3", "A",    std::string("A\0", 2),
    "A\x01", "A\x02",  "AB",     "B",          "Z",   "a",   "\xFF",
};

TEST(CollationTest, SingleSubscriptsSortInMOrderAndRoundTrip) {
  for (size_t i = 0; i < kOrdered.size(); ++i) {
    std::string key = EncodeKey({kOrdered[i]});
    EXPECT_EQ(DecodeKey(key), Subs{kOrdered[i]}) << i;
    if (i > 0) {
      EXPECT_LT(EncodeKey({kOrdered[i - 1]}), key) << kOrdered[i - 1] << " < " << kOrdered[i];
    }
  }
}

TEST(CollationTest, SubtreesAreContiguousKeyRanges) {
  // Depth-first order: each node before its descendants, descendants before the next sibling.
  const std::vector<Subs> ordered = {
      {"1"},  {"1", "0"}, {"1", "A", "1"}, {"1", "A", "B"}, {"2"},      {"2", "-1"},
      {"10"}, {"10", ""}, {"10", "1"},     {"A"},           {"A", "1"}, {"AB"},
  };
  for (size_t i = 1; i < ordered.size(); ++i)
    EXPECT_LT(EncodeKey(ordered[i - 1]), EncodeKey(ordered[i])) << i;
  std::string one = EncodeKey({"1"});
  for (const Subs& s : ordered) {
    std::string key = EncodeKey(s);
    bool inside = key >= one && key < SubtreeEnd(one);
    EXPECT_EQ(inside, s.front() == "1") << s.size();
    EXPECT_EQ(DecodeKey(key), s);
  }
  EXPECT_EQ(DecodeKey(EncodeKey({"1", "A", "B"}), 2), (Subs{"1", "A"}));
}

TEST(CollationTest, CorruptKeysAreReported) {
  for (std::string bad : {std::string("\x09"),
                          std::string("\x05"
                                      "AB"),
                          std::string("\x04\x80")})
    EXPECT_THROW(DecodeKey(bad), KeyError);
}

}  // namespace
}  // namespace zepa::store
