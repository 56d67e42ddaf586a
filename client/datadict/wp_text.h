// Word-processing text shown as running text in a wrapped memo.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::datadict {

// Joins the lines with one space (none before a line that begins with a space); a blank line
// (empty or one space) after a different line starts a paragraph ("\r\n\r\n"), each further
// blank line adds one "\r\n".
QString JoinWrappedLines(const QStringList& lines);

}  // namespace zepa::datadict
