/*
 * Rebuilds text from a PDF in three steps: cut every stream out of the file and inflate it where
 * needed, collect the glyph codes from the maps among those streams, then search the same streams
 * for text blocks and translate their hex codes. The code table is one for the whole file, and a
 * later entry for a code replaces an earlier one. A file that can't be opened gives an empty list.
 */
#include "tests/client/reports/pdf_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace zepa::test {
namespace {

// The streams of the file, inflated when they are compressed.
QList<QByteArray> Streams(const QByteArray& pdf) {
  QList<QByteArray> out;
  // The lazy group ends at the first "endstream" on a new line and leaves that line break out of
  // the data. The dot has to match newlines, because stream data may contain them.
  static const QRegularExpression stream(QStringLiteral("stream\\r?\\n(.*?)\\r?\\nendstream"),
                                         QRegularExpression::DotMatchesEverythingOption);
  // Latin-1 maps each byte to the character of the same value and back, so binary data survives
  // the trip through QString; UTF-8 would alter bytes above 0x7F.
  const QString text = QString::fromLatin1(pdf);
  for (auto it = stream.globalMatch(text); it.hasNext();) {
    QByteArray data = it.next().captured(1).toLatin1();
    // A compressed stream is a zlib stream (first byte 0x78). qUncompress takes it after a
    // 4-byte size; 0 lets it grow as it needs.
    const bool compressed = data.startsWith('\x78');
    out << (compressed ? qUncompress(QByteArray(4, '\0') + data) : data);
  }
  return out;
}

unsigned Hex(const QString& text) {
  return text.toUInt(nullptr, 16);
}

// Glyph code -> character, from every "bfrange" and "bfchar" of the ToUnicode maps.
QHash<unsigned, QChar> GlyphMap(const QList<QByteArray>& streams) {
  QHash<unsigned, QChar> map;
  static const QRegularExpression range(
      QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
  static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]+)>"));
  static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
  for (const QByteArray& s : streams) {
    const QString text = QString::fromLatin1(s);
    for (auto ranges = QRegularExpression(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                          QRegularExpression::DotMatchesEverythingOption)
                           .globalMatch(text);
         ranges.hasNext();) {
      const QString block = ranges.next().captured(1);
      for (auto it = range.globalMatch(block); it.hasNext();) {
        auto m = it.next();
        unsigned lo = Hex(m.captured(1)), hi = Hex(m.captured(2));
        const QString target = m.captured(3);
        if (target.startsWith(QLatin1Char('['))) {
          // The list form names each character: <03> <05> [<41> <42> <43>] gives 3 to A, 4 to B
          // and 5 to C. The shorter of range and list ends the loop.
          unsigned g = lo;
          for (auto c = code.globalMatch(target); c.hasNext() && g <= hi; ++g)
            map.insert(g, QChar(Hex(c.next().captured(1))));
        } else {
          // With a single target, code and character rise together: <03> <05> <41> also gives A, B
          // and C. The mid() call strips the angle brackets.
          for (unsigned g = lo, u = Hex(target.mid(1, target.size() - 2)); g <= hi; ++g, ++u)
            map.insert(g, QChar(u));
        }
      }
    }
    for (auto chars = QRegularExpression(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                         QRegularExpression::DotMatchesEverythingOption)
                          .globalMatch(text);
         chars.hasNext();) {
      const QString block = chars.next().captured(1);
      for (auto it = pair.globalMatch(block); it.hasNext();) {
        auto m = it.next();
        map.insert(Hex(m.captured(1)), QChar(Hex(m.captured(2))));
      }
    }
  }
  return map;
}

}  // namespace

QStringList PdfTextLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> streams = Streams(file.readAll());
  const QHash<unsigned, QChar> glyphs = GlyphMap(streams);
  static const QRegularExpression block(QStringLiteral("\\nBT\\n(.*?)\\nET\\n"),
                                        QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
  QStringList lines;
  for (const QByteArray& s : streams) {
    for (auto b = block.globalMatch(QString::fromLatin1(s)); b.hasNext();) {
      QString line;
      for (auto g = shown.globalMatch(b.next().captured(1)); g.hasNext();) {
        const QString codes = g.next().captured(1);
        // Codes are four hex digits each, so <00240025> is read as 0x24 and 0x25. Leftover digits
        // are dropped, and a code without an entry shows as "?".
        for (int i = 0; i + 4 <= codes.size(); i += 4)
          line += glyphs.value(Hex(codes.mid(i, 4)), QLatin1Char('?'));
      }
      // Added even when the block shows no string, so such a block gives an empty line.
      lines << line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    }
  }
  return lines;
}

}  // namespace zepa::test
