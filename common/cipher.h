// The sign-on cipher: a table of 20 rows, each holding the 94 printable characters other than
// "^" in its own order. Client and server must hold the same table; it is a shared key, kept
// here and nowhere else.
#pragma once

#include <array>
#include <random>
#include <string>
#include <string_view>

namespace zepa {

class CipherTable {
 public:
  static constexpr int kRows = 20;
  static constexpr size_t kRowLength = 94;
  using Rows = std::array<std::string, kRows>;

  // The built-in rows.
  static const CipherTable& BuiltIn();
  // Reads 20 lines of 94 distinct printable characters; throws std::runtime_error when the file
  // cannot be read or a row is not of that form.
  static CipherTable FromFile(const std::string& path);
  // The table in force: the file named by the environment variable ZEPA_CIPHER_TABLE when set,
  // else the built-in rows. Read once.
  static const CipherTable& Active();

  explicit CipherTable(Rows rows);  // throws std::invalid_argument for a malformed row
  const std::string& row(int i) const { return rows_[static_cast<size_t>(i)]; }

 private:
  Rows rows_;
};

// Replaces each character found at position p of `from` by the character at position p of `to`;
// characters not in `from` are kept.
std::string Translate(std::string_view text, std::string_view from, std::string_view to);

// chr(32 + A) + text translated from row A to row B + chr(32 + B), with A != B drawn at random.
std::string Encipher(std::string_view text, const CipherTable& table = CipherTable::Active());
std::string Encipher(std::string_view text, const CipherTable& table, std::mt19937& rng);

// The inverse of Encipher. Returns false when the text is too short or names rows outside the
// table.
bool Decipher(std::string_view text, std::string& out,
              const CipherTable& table = CipherTable::Active());

}  // namespace zepa
