// Dialogs with a fixed frame: their size follows their contents and the user cannot resize or
// maximise them.
#pragma once

class QWidget;

namespace zepa::ui {

// Fixes `window` at the size its layout asks for (it follows when the contents change) and
// takes away the maximise button.
void FixedFrame(QWidget& window);

}  // namespace zepa::ui
