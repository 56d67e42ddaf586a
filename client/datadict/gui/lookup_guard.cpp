#include "client/datadict/gui/lookup_guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "client/ui/dialogs.h"

namespace zepa::datadict {

QString ExceptionClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

bool GuardLookup(const std::function<void()>& step) {
  QString className;
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    className = ExceptionClassName(e);
  } catch (...) {
    className = QStringLiteral("Exception");
  }
  ui::MessageDlg(
      ui::MsgKind::Warning,
      QStringLiteral("An ") + className + QStringLiteral(" occured in the Lookup Component"),
      ui::Button::Ok);
  return false;
}

}  // namespace zepa::datadict
