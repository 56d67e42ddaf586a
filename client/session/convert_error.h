// The error of a text that does not read as the number or date it should be: a date part that is
// not a number, a month word outside the list, a count that is not numeric. The main window's
// exception handler shows its class name and message like any other.
#pragma once

#include <stdexcept>
#include <string>

namespace zepa::session {

class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zepa::session
