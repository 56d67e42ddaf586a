// The failure handling of the routines that warn: whatever the call raises is shown by its class
// name alone in a warning box, and the routine returns its failure value.
#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "client/ui/exception_name.h"

namespace zepa::mainwin {

using ui::ExceptionClassName;

// The warning box with OK that names the exception's class.
void WarnOfException(const std::exception& e);

// The value of `work`, or `failure` after the warning when it raises.
template <class T, class Work>
T WarnOnFailure(T failure, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const std::exception& e) {
    WarnOfException(e);
    return failure;
  }
}

}  // namespace zepa::mainwin
