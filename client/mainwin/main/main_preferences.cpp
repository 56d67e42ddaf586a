// The main window's display preferences: tool bar and check marks, font, background colour,
// restoring the defaults, and the window's size on the screen.
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/window_size.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

const QString kGeneral = QStringLiteral("General");

// The font dialog offers sizes from 6 to 14.
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 14;

// The system colour of inactive window borders.
QColor DefaultColor() {
  return QApplication::palette().color(QPalette::Inactive, QPalette::Window);
}

}  // namespace

void TfrmMain::ReadPreferences() {
  const TPreferences p = preferences_.Load();
  ToolBar1->setChecked(p.toolBar);
  ToolBar->setVisible(p.toolBar);
  ActiveOnly1->setChecked(p.teamSelection);
  mnuPrimCare->setChecked(p.primaryCare);
  ApplyFont(p.font());
  ApplyColor(p.color.value_or(DefaultColor()));
}

void TfrmMain::SaveToggle(const QString& key, bool on) {
  preferences_.SaveBool(kGeneral, key, on);
}

void TfrmMain::Fonts1Click() {
  QFontDialog dialog(font(), this);
  dialog.setObjectName(QStringLiteral("FontDialog1"));
  if (ui::Exec(dialog) != QDialog::Accepted) return;
  QFont chosen = dialog.selectedFont();
  chosen.setPointSize(std::clamp(chosen.pointSize(), kMinFontSize, kMaxFontSize));
  ApplyFont(chosen);
  preferences_.SaveFont(chosen);
}

void TfrmMain::Colors1Click() {
  QColorDialog dialog(color_, this);
  dialog.setObjectName(QStringLiteral("ColorDialog1"));
  if (ui::Exec(dialog) != QDialog::Accepted) return;
  preferences_.SaveColor(dialog.selectedColor());
  ApplyColor(dialog.selectedColor());
}

void TfrmMain::Default1Click() {
  preferences_.EraseSection(QStringLiteral("Font"));
  preferences_.EraseSection(QStringLiteral("Color"));
  preferences_.SaveBool(kGeneral, QStringLiteral("PrimaryCare"), true);
  mnuPrimCare->setChecked(true);
  ApplyFont(TPreferences().font());
  ApplyColor(DefaultColor());
  for (QMdiSubWindow* child : mdiArea->subWindowList()) {
    QPalette palette = child->widget()->palette();
    palette.setColor(QPalette::Window, color_);
    child->widget()->setPalette(palette);
  }
  SizeToScreen();
}

void TfrmMain::ApplyFont(const QFont& font) {
  setFont(font);
  for (QMdiSubWindow* child : mdiArea->subWindowList()) {
    child->widget()->setFont(font);
    for (QTabWidget* tabs : child->widget()->findChildren<QTabWidget*>()) tabs->setFont(font);
  }
}

void TfrmMain::ApplyColor(const QColor& color) {
  color_ = color;
  mdiArea->setBackground(color);
  mdiArea->viewport()->update();
}

void TfrmMain::SizeToScreen() {
  const MainWindowSize size = MainWindowSizeFor(screen()->size());
  if (size.maximised) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Sized by the screen, placed in the middle of its work area, so that the frame is not
    // pushed off the screen by the desktop's panels.
    const QRect area = screen()->availableGeometry();
    resize(size.size.boundedTo(area.size()));
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

}  // namespace zepa::mainwin
