/*
 * Shows a caught exception to the user as a warning box that holds its class name, not its
 * message.
 */
#include "client/core/helpers/call_warning.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "client/ui/dialogs.h"

namespace zepa::core {

QString ExceptionClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name.
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void WarnOfException(const std::exception& e) {
  ui::MessageDlg(ui::MsgKind::Warning, ExceptionClassName(e), ui::Button::Ok);
}

}  // namespace zepa::core
