/*
 * Runs a lookup step and turns an exception from it into a warning box and a false result.
 */
#include "client/datadict/gui/lookup_guard.h"

#include "client/ui/dialogs.h"
#include "client/ui/exception_name.h"

namespace zepa::datadict {

bool GuardLookup(const std::function<void()>& step) {
  QString className;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    className = ui::ExceptionClassName(e);
  } catch (...) {
    className = QStringLiteral("Exception");
  }
  // The handler has ended before this box opens; an unnamed exception type reads "An Exception
  // occured".
  ui::MessageDlg(
      ui::MsgKind::Warning,
      QStringLiteral("An ") + className + QStringLiteral(" occured in the Lookup Component"),
      ui::Button::Ok);
  return false;
}

}  // namespace zepa::datadict
