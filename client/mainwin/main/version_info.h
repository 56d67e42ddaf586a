// The program's version texts, compiled in. ClientVersion and ServerPatch are what the version
// check sends; the server accepts this client only when they match its own.
#pragma once

#include <QString>

namespace zepa::mainwin {

// One of "CompanyName", "Comments", "FileDescription", "FileVersion", "InternalName",
// "LegalCopyright", "LegalTrademarks", "OriginalFileName"; at most 20 characters. Empty for any
// other key.
QString VersionText(const QString& key);

// The "FileVersion" text.
QString ClientVersion();
// The "InternalName" text: the server patch this client needs.
QString ServerPatch();

}  // namespace zepa::mainwin
