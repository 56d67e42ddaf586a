// Plain text as rich text whose web, mail and file addresses are links, as the sign-on windows
// show the server's messages. Spacing and line breaks are kept.
#pragma once

#include <QString>
#include <QStringList>

class QTextBrowser;

namespace zepa::ui {

QString LinkedHtml(const QStringList& lines);

// Makes `view` a read-only viewer whose links open in the system's default handler.
void OpenLinksExternally(QTextBrowser& view);

}  // namespace zepa::ui
