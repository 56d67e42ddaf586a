/*
 * Checks typed text against length bounds and turns key presses into opening or closing a combo
 * box's list, keeping no state between calls.
 */
#include "client/mainwin/limits/field_checks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include "client/ui/dialogs.h"

namespace zepa::mainwin {

// Both bounds are included: with 3 and 30, texts of 3 and 30 characters pass, while 2 and 31 are
// refused.
bool CheckFieldLength(const QString& text, int minimum, int maximum) {
  using ui::Button;
  using ui::MsgKind;
  if (text.size() < minimum) {
    ui::MessageDlg(
        MsgKind::Information,
        QStringLiteral("The field entry must be greater than %1 characters!").arg(minimum),
        Button::Ok);
    return false;
  }
  if (text.size() > maximum) {
    ui::MessageDlg(MsgKind::Information,
                   QStringLiteral("The field entry must be less than %1 characters!").arg(maximum),
                   Button::Ok);
    return false;
  }
  return true;
}

void ComboKeyDown(QComboBox& combo, const QKeyEvent& event) {
  const bool open = combo.view() && combo.view()->isVisible();
  const bool altOnly = event.modifiers() == Qt::AltModifier;
  const int key = event.key();
  // F2 lands in this branch or the next depending on whether the list is showing. Alt must be the
  // only modifier, so Ctrl+Alt+Up does nothing.
  if ((key == Qt::Key_F2 && !open) || (key == Qt::Key_Up && altOnly)) {
    combo.setCurrentIndex(combo.currentIndex());
    combo.showPopup();
  } else if ((key == Qt::Key_F2 && open) || (key == Qt::Key_Down && altOnly) ||
             key == Qt::Key_Escape) {
    combo.hidePopup();
  }
}

}  // namespace zepa::mainwin
