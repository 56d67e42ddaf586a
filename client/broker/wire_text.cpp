#include "client/broker/wire_text.h"

#include "client/broker/broker_error.h"
#include "common/piece.h"

namespace zepa::broker {

QStringList ReplyLines(std::string_view data) {
  std::vector<std::string> lines = zepa::SplitLines(data);
  QStringList out;
  out.reserve(qsizetype(lines.size()));
  for (const std::string& line : lines) out.append(FromWire(line));
  return out;
}

std::optional<std::string> WireBytes(const QString& text) {
  std::string out;
  out.resize(size_t(text.size()));
  const QChar* in = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = in[i].unicode();
    if (c == 0 || c > 0xFF) return std::nullopt;
    out[size_t(i)] = char(c);
  }
  return out;
}

void Unsendable(const QString& what) {
  throw NetError(what + QStringLiteral(" holds a character that cannot be sent"),
                 kInvalidArgumentCode);
}

std::string ToWire(const QString& text, const QString& what) {
  std::optional<std::string> bytes = WireBytes(text);
  if (!bytes) Unsendable(what);
  return std::move(*bytes);
}

}  // namespace zepa::broker
