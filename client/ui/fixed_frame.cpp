/*
 * Pins a window's size through its layout, so the layout must be set before the call; without one,
 * the current size is frozen.
 */
#include "client/ui/fixed_frame.h"

#include <QLayout>
#include <QWidget>

namespace zepa::ui {

void FixedFrame(QWidget& window) {
  if (QLayout* layout = window.layout())
    layout->setSizeConstraint(QLayout::SetFixedSize);
  else
    window.setFixedSize(window.size());
  window.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

}  // namespace zepa::ui
