/*
 * Enciphers a code with the built-in table, deciphers it again and compares, then loads a table
 * from a file and checks that its rows took effect. The enciphered text carries one extra
 * character at each end, and these two must differ.
 */
#include "common/cipher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace zepa;

TEST(Cipher, BuiltInTableHasTwentyRowsOfDistinctPrintables) {
  // The constructor checks each row; building it must not throw.
  const CipherTable& t = CipherTable::BuiltIn();
  for (int i = 0; i < CipherTable::kRows; ++i) EXPECT_EQ(t.row(i).size(), 94u);
}

TEST(Cipher, EncipherRoundTripsAndVaries) {
  // A fixed seed makes the run repeatable.
  std::mt19937 rng(7);
  const std::string code = "ACCESS1;VERIFY1!";
  std::string first = Encipher(code, CipherTable::BuiltIn(), rng), seen = first;
  bool varied = false;
  for (int i = 0; i < 50; ++i) {
    std::string e = Encipher(code, CipherTable::BuiltIn(), rng);
    ASSERT_EQ(e.size(), code.size() + 2);
    EXPECT_GE(e.front(), ' ');
    // The range from space to 3 spans 20 characters.
    EXPECT_LE(e.front(), '3');
    EXPECT_GE(e.back(), ' ');
    EXPECT_LE(e.back(), '3');
    EXPECT_NE(e.front(), e.back());
    std::string back;
    ASSERT_TRUE(Decipher(e, back, CipherTable::BuiltIn()));
    EXPECT_EQ(back, code);
    varied |= e != first;
  }
  EXPECT_TRUE(varied);
  std::string out;
  EXPECT_FALSE(Decipher("x", out, CipherTable::BuiltIn()));
  // The length would do, but ~ lies outside the range for the ends.
  EXPECT_FALSE(Decipher("~abc~", out, CipherTable::BuiltIn()));
}

TEST(Cipher, TranslateKeepsUnknownCharacters) {
  EXPECT_EQ(Translate("abcxyz", "abc", "ABC"), "ABCxyz");
  EXPECT_EQ(Translate("", "abc", "ABC"), "");
}

TEST(Cipher, TableFromFile) {
  std::string path = testing::TempDir() + "/rows.txt";
  {
    std::ofstream out(path);
    for (int i = 0; i < CipherTable::kRows; ++i) {
      // Shifting by three rows makes the file differ from the built-in table, so row 0 proves the
      // file was read.
      std::string row = CipherTable::BuiltIn().row((i + 3) % CipherTable::kRows);
      out << row << "\n";
    }
  }
  CipherTable t = CipherTable::FromFile(path);
  EXPECT_EQ(t.row(0), CipherTable::BuiltIn().row(3));
  {
    std::ofstream out(path);
    out << "too short\n";
  }
  EXPECT_THROW(CipherTable::FromFile(path), std::runtime_error);
  std::remove(path.c_str());
}
