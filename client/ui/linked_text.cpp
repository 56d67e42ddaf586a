/*
 * Turns plain lines into one HTML block with links, and hands clicks in a viewer to the desktop.
 * Each line is scanned for addresses; the text between them and the addresses themselves are
 * escaped separately, so markup characters in the input show as text.
 */
#include "client/ui/linked_text.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

namespace zepa::ui {
namespace {

const QRegularExpression& AddressPattern() {
  static const QRegularExpression re(
      QStringLiteral(R"((?:https?://|ftp://|file://|mailto:|news:|telnet:|www\.)[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// Closing punctuation after an address belongs to the sentence.
qsizetype AddressLength(const QString& text, qsizetype start, qsizetype length) {
  static const QString kTrailing = QStringLiteral(".,;:!?)'");
  while (length > 0 && kTrailing.contains(text[start + length - 1])) --length;
  return length;
}

QString LinkedLine(const QString& line) {
  QString html;
  qsizetype at = 0;
  for (auto it = AddressPattern().globalMatch(line); it.hasNext();) {
    auto m = it.next();
    qsizetype start = m.capturedStart();
    if (start < at) continue;
    qsizetype length = AddressLength(line, start, m.capturedLength());
    QString address = line.mid(start, length);
    QString target = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)
                         ? QStringLiteral("http://") + address
                         : address;
    html += line.mid(at, start - at).toHtmlEscaped();
    // Both values go in with one arg call; in chained calls a percent escape such as %1F in the
    // address would be taken for a placeholder.
    html += QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QUrl(target).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     address.toHtmlEscaped());
    at = start + length;
  }
  return html + line.mid(at).toHtmlEscaped();
}

}  // namespace

QString LinkedHtml(const QStringList& lines) {
  QStringList out;
  out.reserve(lines.size());
  for (const auto& line : lines) out << LinkedLine(line);
  return QStringLiteral("<div style=\"white-space: pre-wrap\">") +
         out.join(QStringLiteral("<br>")) + QStringLiteral("</div>");
}

void OpenLinksExternally(QTextBrowser& view) {
  view.setReadOnly(true);
  // Stops the browser from loading the target itself; anchorClicked is still emitted.
  view.setOpenLinks(false);
  QObject::connect(&view, &QTextBrowser::anchorClicked, &view,
                   [](const QUrl& url) { QDesktopServices::openUrl(url); });
}

}  // namespace zepa::ui
