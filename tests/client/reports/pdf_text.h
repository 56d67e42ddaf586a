// The text lines of a PDF file written by Qt's PDF printer: each text block of a content stream
// read back through its font's ToUnicode map. Enough for the files the client prints; not a
// general PDF reader.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::test {

// One line per text block, in the order they were drawn; tabs read as spaces.
QStringList PdfTextLines(const QString& path);

}  // namespace zepa::test
