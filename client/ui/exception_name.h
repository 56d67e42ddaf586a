// The class name of an exception as the windows show it: demangled, without namespaces
// ("EBrokerError", "EConvertError").
#pragma once

#include <QString>

#include <exception>

namespace zepa::ui {

QString ExceptionClassName(const std::exception& e);

}  // namespace zepa::ui
