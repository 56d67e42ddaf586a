#include "client/broker/wire_text.h"

#include "client/broker/broker_error.h"

namespace zepa::broker {

std::string ToWire(const QString& text, const QString& what) {
  std::string out;
  out.resize(static_cast<size_t>(text.size()));
  const QChar* in = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t c = in[i].unicode();
    if (c == 0 || c > 0xFF)
      throw NetError(what + QStringLiteral(" holds a character that cannot be sent"),
                     kInvalidArgumentCode);
    out[static_cast<size_t>(i)] = static_cast<char>(c);
  }
  return out;
}

}  // namespace zepa::broker
