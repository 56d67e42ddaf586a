// Text as it travels: the wire carries 8-bit characters unchanged, so a QString maps to bytes
// one character to one byte (Latin-1) and back.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zepa::broker {

inline QString FromWire(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The bytes of text; raises EBrokerError (10022, naming `what`) when text holds a character
// that cannot travel: 0x00 or one outside the 8-bit range.
std::string ToWire(const QString& text, const QString& what);

}  // namespace zepa::broker
