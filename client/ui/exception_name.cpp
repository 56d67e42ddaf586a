/*
 * Reads the dynamic type's mangled name, demangles it and keeps what follows the last colon; if
 * demangling fails, the mangled name is used.
 */
#include "client/ui/exception_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zepa::ui {

QString ExceptionClassName(const std::exception& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, hence the free deleter.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

}  // namespace zepa::ui
