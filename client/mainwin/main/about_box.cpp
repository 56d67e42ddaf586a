/*
 * Builds a modal box from the program's version texts, the running system's name and the machine's
 * memory. The constructor fills a two-column grid once, with the icon on the left and one label
 * per row on the right, so the texts do not change while the box is open. PlatformText and
 * KilobytesText only format values and can be used without the box.
 */
#include "client/mainwin/main/about_box.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>

#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/version_info.h"
#include "client/ui/dialogs.h"
#include "client/ui/fixed_frame.h"

namespace zepa::mainwin {
namespace {

// The grid is already installed on the dialog, so adding the label makes the dialog its owner.
void AddLabel(QGridLayout& grid, const char* name, const QString& text, int row) {
  auto* label = new QLabel(text);
  label->setObjectName(QLatin1String(name));
  grid.addWidget(label, row, 1);
}

}  // namespace

QString PlatformText() {
  struct utsname name {};
  if (uname(&name) != 0) return QStringLiteral("Unknown");
  // Only the leading two numbers of the release are taken: "6.1.0-13" gives 6 and 1. A release
  // that does not start that way leaves the system's name alone.
  const auto version =
      QRegularExpression(QStringLiteral("^(\\d+)\\.(\\d+)")).match(QString::fromUtf8(name.release));
  QString text = QString::fromUtf8(name.sysname);
  if (version.hasMatch())
    text += QStringLiteral(" v") + version.captured(1) + '.' + version.captured(2);
  return text;
}

QString KilobytesText(std::uint64_t kilobytes) {
  QString digits = QString::number(kilobytes);
  // Only one comma is ever inserted: 1000 has four digits, so it goes in at index 1 and gives
  // "1,000 KB", while 999 stays "999 KB".
  if (digits.size() > 3) digits.insert(digits.size() - 3, QLatin1Char(','));
  return digits + QStringLiteral(" KB");
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TfrmAbout"));
  setWindowTitle(QStringLiteral("About ZEPA v1.2"));
  auto* grid = new QGridLayout(this);

  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  QIcon appIcon = QApplication::windowIcon();
  // Without an application icon the pixmap would be empty, so the style's computer icon stands in.
  if (appIcon.isNull()) appIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
  icon->setPixmap(appIcon.pixmap(32, 32));
  grid->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);

  QString product = VersionText(QStringLiteral("FileDescription"));
  if (product.isEmpty()) product = QStringLiteral("Teamwell");  // the application title
  AddLabel(*grid, "ProductName", product, 0);
  AddLabel(*grid, "Version", QStringLiteral("Version ") + ClientVersion(), 1);
  AddLabel(*grid, "Copyright", VersionText(QStringLiteral("LegalCopyright")), 2);
  AddLabel(*grid, "Comments", VersionText(QStringLiteral("CompanyName")), 3);
  AddLabel(*grid, "Comments2", VersionText(QStringLiteral("InternalName")), 4);
  AddLabel(*grid, "lblOS", PlatformText(), 5);
  AddLabel(*grid, "lblMemoryCaption", QStringLiteral("Physical Memory Available to Windows:"), 6);
  // The total is in bytes; the integer division drops a started kilobyte.
  AddLabel(*grid, "lblMemory", KilobytesText(QueryMemoryStatus().totalPhysical / 1024), 7);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  buttons->setObjectName(QStringLiteral("OKButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Row 8 follows the labels in rows 0 to 7, and the button box spans both columns.
  grid->addWidget(buttons, 8, 0, 1, 2);
  ui::FixedFrame(*this);
}

void ShowAboutBox(QWidget* parent) {
  TfrmAbout about(parent);
  ui::Exec(about);
}

}  // namespace zepa::mainwin
