/*
 * Converts text between QString and single-byte Windows-1252. Incoming bytes are widened as
 * Latin-1 first, and the few that differ are then patched in place. Outgoing text goes through
 * WireBytes, which gives nothing when a character has no byte; ToWire turns that into an error by
 * way of Unsendable, which searches the text again to name the character.
 */
#include "client/broker/wire_text.h"

#include <cstdint>
#include <cstring>

#include "client/broker/broker_error.h"
#include "common/piece.h"
#include "common/windows_1252.h"

namespace zepa::broker {
namespace {

// The bytes 0x80 to 0x9F are the only ones whose character differs from Latin-1.
bool Typographic(unsigned char b) {
  return (b & 0xE0) == 0x80;
}

// Whether any byte is Typographic, eight bytes at a time: a byte qualifies when its bit 7 is set
// and bits 6 and 5 are clear, and the shifts bring those bits of each byte under its bit 7.
bool AnyTypographic(std::string_view bytes) {
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    // 0x93 (1001 0011) passes, while 0xE9 (1110 1001) is masked out by its bit 6. Bits shifted in
    // from a neighbouring byte land in bits 0 and 1, which the mask ignores, so byte order does
    // not matter.
    if (w & ~(w << 1) & ~(w << 2) & 0x8080808080808080ull) return true;
  }
  for (; i < bytes.size(); ++i)
    if (Typographic(static_cast<unsigned char>(bytes[i]))) return true;
  return false;
}

}  // namespace

QString FromWire(std::string_view bytes) {
  QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  if (!AnyTypographic(bytes)) return text;
  // Latin-1 gives one UTF-16 unit a byte, so index i means the same character in both.
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (Typographic(b)) out[i] = zepa::windows1252::ToUnicode(b);
  }
  return text;
}

QStringList ReplyLines(std::string_view data) {
  QStringList out;
  AppendReplyLines(out, data);
  return out;
}

void AppendReplyLines(QStringList& lines, std::string_view data) {
  zepa::ForEachLine(data, [&lines](std::string_view line) { lines.append(FromWire(line)); });
}

qsizetype UnsendableAt(const QString& text) {
  const QChar* in = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = in[i].unicode();
    if (c == 0 || (c >= 0x80 && zepa::windows1252::FromUnicode(c) < 0)) return i;
  }
  return -1;
}

std::optional<std::string> WireBytes(const QString& text) {
  std::string out(size_t(text.size()), '\0');
  const QChar* in = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = in[i].unicode();
    int b = c < 0x80 ? c : zepa::windows1252::FromUnicode(c);
    // Zero is the 0x00 character, a negative value one without a byte.
    if (b <= 0) return std::nullopt;
    out[size_t(i)] = char(b);
  }
  return out;
}

void Unsendable(const QString& what, const QString& text) {
  qsizetype at = UnsendableAt(text);
  // The test for -1 comes first because text.at(-1) is out of range.
  if (at < 0 || text.at(at).unicode() == 0)
    throw NetError(what + QStringLiteral(" holds a 0x00 character, which cannot be sent"),
                   kInvalidArgumentCode);
  // A character beyond U+FFFF takes two units; both are needed to show it whole.
  QString character = text.mid(at, text.at(at).isHighSurrogate() ? 2 : 1);
  throw NetError(what + QStringLiteral(" holds \"%1\", a character the server's character set "
                                       "(Windows-1252) does not have")
                            .arg(character),
                 kInvalidArgumentCode);
}

std::string ToWire(const QString& text, const QString& what) {
  std::optional<std::string> bytes = WireBytes(text);
  if (!bytes) Unsendable(what, text);
  return std::move(*bytes);
}

}  // namespace zepa::broker
