// Small input rules shared by the windows: the length check of a typed field and the keys that
// open and close a combo box's drop-down list.
#pragma once

#include <QString>

class QComboBox;
class QKeyEvent;

namespace zepa::mainwin {

// True when `text` has from `minimum` to `maximum` characters; otherwise an information box says
// which bound it missed.
bool CheckFieldLength(const QString& text, int minimum, int maximum);

// For the key-down handlers of combo boxes: F2 toggles the drop-down list, Alt+Up opens it
// (choosing the current item again), Alt+Down and Escape close it.
void ComboKeyDown(QComboBox& combo, const QKeyEvent& event);

}  // namespace zepa::mainwin
