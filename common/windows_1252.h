// The Windows-1252 character set, in which text travels between client and server: one byte a
// character, ASCII and Latin-1 letters as they are, the typographic characters (euro sign, curly
// quotes, dashes...) in the bytes 0x80 to 0x9F.
#pragma once

namespace zepa::windows1252 {

// The character of byte b. The five bytes the set leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the control characters of the same value, so that every byte comes back as
// it went.
char16_t ToUnicode(unsigned char b);

// The byte of character c, or -1 when the set has no such character.
int FromUnicode(char16_t c);

}  // namespace zepa::windows1252
