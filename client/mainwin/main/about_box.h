// The about box: the product, its version, legal notice and comments, the operating system and
// the machine's physical memory.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

namespace zepa::mainwin {

// "Linux v6.1": the system's name, " v", and the major and minor numbers of its release.
QString PlatformText();
// Kilobytes with a comma before the last three digits and " KB" ("16384,512 KB").
QString KilobytesText(std::uint64_t kilobytes);

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);
};

// Shows the about box modally.
void ShowAboutBox(QWidget* parent);

}  // namespace zepa::mainwin
