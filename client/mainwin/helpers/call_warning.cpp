/*
 * Names the exception's class in a warning box and leaves out its what() text.
 */
#include "client/mainwin/helpers/call_warning.h"

#include "client/ui/dialogs.h"

namespace zepa::mainwin {

void WarnOfException(const std::exception& e) {
  ui::MessageDlg(ui::MsgKind::Warning, ExceptionClassName(e), ui::Button::Ok);
}

}  // namespace zepa::mainwin
