#include "client/broker/wire_text.h"

#include "client/broker/broker_error.h"
#include "common/piece.h"
#include "common/windows_1252.h"

namespace zepa::broker {
namespace {

// The bytes 0x80 to 0x9F are the only ones whose character differs from Latin-1.
bool Typographic(unsigned char b) {
  return (b & 0xE0) == 0x80;
}

}  // namespace

QString FromWire(std::string_view bytes) {
  QString text = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (Typographic(b)) text[qsizetype(i)] = QChar(zepa::windows1252::ToUnicode(b));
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
    if (b <= 0) return std::nullopt;
    out[size_t(i)] = char(b);
  }
  return out;
}

void Unsendable(const QString& what, const QString& text) {
  qsizetype at = UnsendableAt(text);
  if (at < 0 || text.at(at).unicode() == 0)
    throw NetError(what + QStringLiteral(" holds a 0x00 character, which cannot be sent"),
                   kInvalidArgumentCode);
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
