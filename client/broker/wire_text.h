// Text as it travels: the wire carries 8-bit characters unchanged, so a QString maps to bytes
// one character to one byte (Latin-1) and back.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace zepa::broker {

inline QString FromWire(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The lines of reply data, split at CR LF, CR or LF.
QStringList ReplyLines(std::string_view data);

// The bytes of text, or nothing when it holds a character that cannot travel: 0x00 or one
// outside the 8-bit range.
std::optional<std::string> WireBytes(const QString& text);
// Raises EBrokerError 10022 for a text, named by `what`, that cannot travel.
[[noreturn]] void Unsendable(const QString& what);
// The bytes of text, raising Unsendable(what) when it cannot travel.
std::string ToWire(const QString& text, const QString& what);

}  // namespace zepa::broker
