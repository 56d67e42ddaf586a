/*
 * Prepares the notice window from its form and lets callers replace its text.
 */
#include "client/mainwin/dates/wait.h"

#include <QStyle>

#include "ui_wait.h"

namespace zepa::mainwin {

TfrmWait::TfrmWait(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TfrmWait>()) {
  ui_->setupUi(this);
  // CustomizeWindowHint drops the default title bar buttons, so the notice has a title but no
  // close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  // Size and icon both come from the widget style, matching its message boxes.
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  ui_->imgWait->setPixmap(
      style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size));
}

TfrmWait::~TfrmWait() = default;

void TfrmWait::SetWaitText(const QString& text) {
  ui_->lblWait->setText(text);
}

}  // namespace zepa::mainwin
