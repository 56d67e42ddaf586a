#include "client/mainwin/main/version_info.h"

#include <array>
#include <string_view>

#include "common/version.h"

namespace zepa::mainwin {
namespace {

struct VersionEntry {
  std::string_view key, value;
};

constexpr std::array<VersionEntry, 8> kVersionTexts{{
    {"CompanyName", "ZEPA Primary Care"},
    {"Comments", "Team management"},
    {"FileDescription", "ZEPA Team Manager"},
    {"FileVersion", kVersion},
    {"InternalName", "SD*5.3*ZEPA"},
    {"LegalCopyright", "Copyright 2026 ZEPA"},
    {"LegalTrademarks", "ZEPA"},
    {"OriginalFileName", "zepa"},
}};

// Version texts are read into fields of 20 characters.
constexpr int kTextLength = 20;

}  // namespace

QString VersionText(const QString& key) {
  for (const VersionEntry& entry : kVersionTexts)
    if (key == QLatin1String(entry.key.data(), qsizetype(entry.key.size())))
      return QString::fromUtf8(entry.value.data(), qsizetype(entry.value.size())).left(kTextLength);
  return {};
}

QString ClientVersion() {
  return VersionText(QStringLiteral("FileVersion"));
}

QString ServerPatch() {
  return VersionText(QStringLiteral("InternalName"));
}

}  // namespace zepa::mainwin
