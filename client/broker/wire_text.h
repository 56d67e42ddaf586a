// Text as it travels: the wire carries one byte a character in the Windows-1252 character set,
// so a QString maps to bytes one character to one byte and back.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <string_view>

namespace zepa::broker {

// The text of wire bytes; every byte maps to a character that maps back to it.
QString FromWire(std::string_view bytes);

// The lines of reply data, split at CR LF, CR or LF.
QStringList ReplyLines(std::string_view data);
// The same lines appended to `lines`.
void AppendReplyLines(QStringList& lines, std::string_view data);

// The first character of text that cannot travel (0x00, or one outside Windows-1252), or -1.
qsizetype UnsendableAt(const QString& text);
// The bytes of text, or nothing when it holds a character that cannot travel.
std::optional<std::string> WireBytes(const QString& text);
// Raises EBrokerError 10022 for a text, named by `what`, that cannot travel, naming the
// character.
[[noreturn]] void Unsendable(const QString& what, const QString& text);
// The bytes of text, raising Unsendable(what) when it cannot travel.
std::string ToWire(const QString& text, const QString& what);

}  // namespace zepa::broker
