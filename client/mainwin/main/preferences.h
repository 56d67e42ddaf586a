// The user's display preferences in "ZEPA.INI" (in the folder of the broker's settings stores).
// Section and key names are found in any case; a value is written back under the spelling the
// file already has.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace zepa::mainwin {

struct TPreferences {
  bool toolBar = true;
  bool teamSelection = true;  // "Active &Only": team pickers show active teams only
  bool primaryCare = true;    // "&Primary Care as Default"
  QString fontName = QStringLiteral("Arial");
  int fontSize = 9;
  bool bold = false, italic = false;
  std::optional<QColor> color;  // none: the system colour of inactive borders

  QFont font() const;
};

// "Bold", "Italic", both in that order, or empty.
QString FontStyleText(const QFont& font);

class PreferencesFile {
 public:
  // The file "ZEPA.INI" in the settings folder.
  PreferencesFile();
  explicit PreferencesFile(QString path);

  const QString& path() const { return path_; }

  TPreferences Load() const;
  void SaveBool(const QString& section, const QString& key, bool on);
  // "Font": "Name", "Size" and "Style".
  void SaveFont(const QFont& font);
  // "Color"/"Color": the colour as a number, red in the low byte, then green, then blue.
  void SaveColor(const QColor& color);
  void EraseSection(const QString& section);

  // The value, or `fallback` when the file has none.
  QString Read(const QString& section, const QString& key, const QString& fallback) const;
  void Write(const QString& section, const QString& key, const QString& value);

 private:
  QString path_;
};

}  // namespace zepa::mainwin
