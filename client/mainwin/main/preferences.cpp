#include "client/mainwin/main/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "client/broker/config/settings.h"

namespace zepa::mainwin {
namespace {

const QString kGeneral = QStringLiteral("General");
const QString kFont = QStringLiteral("Font");
const QString kColor = QStringLiteral("Color");

// QSettings keeps the keys of the INI section "General" at its top level.
QString SectionOf(const QString& settingsKey) {
  const qsizetype slash = settingsKey.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? kGeneral : settingsKey.left(slash);
}
QString NameOf(const QString& settingsKey) {
  return settingsKey.mid(settingsKey.lastIndexOf(QLatin1Char('/')) + 1);
}

// The file's own spelling of the key, or empty.
QString FindKey(const QSettings& s, const QString& section, const QString& key) {
  const QStringList keys = s.allKeys();
  for (const QString& k : keys)
    if (SectionOf(k).compare(section, Qt::CaseInsensitive) == 0 &&
        NameOf(k).compare(key, Qt::CaseInsensitive) == 0)
      return k;
  return {};
}

bool ReadBool(const PreferencesFile& f, const QString& section, const QString& key) {
  return f.Read(section, key, QStringLiteral("1")) != QLatin1String("0");
}

}  // namespace

QFont TPreferences::font() const {
  QFont f(fontName, fontSize);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QString FontStyleText(const QFont& font) {
  QString style;
  if (font.bold()) style += QStringLiteral("Bold");
  if (font.italic()) style += QStringLiteral("Italic");
  return style;
}

PreferencesFile::PreferencesFile()
    : PreferencesFile(QDir(settings::Folder()).filePath(QStringLiteral("ZEPA.INI"))) {}

PreferencesFile::PreferencesFile(QString path) : path_(std::move(path)) {}

QString PreferencesFile::Read(const QString& section, const QString& key,
                              const QString& fallback) const {
  QSettings s(path_, QSettings::IniFormat);
  const QString found = FindKey(s, section, key);
  return found.isEmpty() ? fallback : s.value(found).toString();
}

void PreferencesFile::Write(const QString& section, const QString& key, const QString& value) {
  QDir().mkpath(QFileInfo(path_).absolutePath());
  QSettings s(path_, QSettings::IniFormat);
  QString found = FindKey(s, section, key);
  if (found.isEmpty())
    found = section.compare(kGeneral, Qt::CaseInsensitive) == 0 ? key : section + '/' + key;
  s.setValue(found, value);
}

void PreferencesFile::EraseSection(const QString& section) {
  QSettings s(path_, QSettings::IniFormat);
  const QStringList keys = s.allKeys();
  for (const QString& k : keys)
    if (SectionOf(k).compare(section, Qt::CaseInsensitive) == 0) s.remove(k);
}

TPreferences PreferencesFile::Load() const {
  TPreferences p;
  p.toolBar = ReadBool(*this, kGeneral, QStringLiteral("ToolBar"));
  p.teamSelection = ReadBool(*this, kGeneral, QStringLiteral("TeamSelection"));
  p.primaryCare = ReadBool(*this, kGeneral, QStringLiteral("PrimaryCare"));
  p.fontName = Read(kFont, QStringLiteral("Name"), p.fontName);
  bool ok = false;
  const int size = Read(kFont, QStringLiteral("Size"), {}).toInt(&ok);
  if (ok && size > 0) p.fontSize = size;
  const QString style = Read(kFont, QStringLiteral("Style"), {});
  p.bold = style.contains(QLatin1String("Bold"));
  p.italic = style.contains(QLatin1String("Italic"));
  const uint rgb = Read(kColor, kColor, {}).toUInt(&ok);
  if (ok) p.color = QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  return p;
}

void PreferencesFile::SaveBool(const QString& section, const QString& key, bool on) {
  Write(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

void PreferencesFile::SaveFont(const QFont& font) {
  Write(kFont, QStringLiteral("Name"), font.family());
  Write(kFont, QStringLiteral("Size"), QString::number(font.pointSize()));
  Write(kFont, QStringLiteral("Style"), FontStyleText(font));
}

void PreferencesFile::SaveColor(const QColor& color) {
  const uint rgb = uint(color.red()) | uint(color.green()) << 8 | uint(color.blue()) << 16;
  Write(kColor, kColor, QString::number(rgb));
}

}  // namespace zepa::mainwin
