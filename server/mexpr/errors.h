// The two ways an M text can fail.
#pragma once

#include <stdexcept>

namespace zepa::mexpr {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text is not valid M or lies outside the subset the server evaluates. Raised by parsing,
// before anything is evaluated.
class Refused : public Error {
 public:
  using Error::Error;
};

// Evaluation failed: an undefined variable or node, a naked reference with no global reference
// before it, division by zero, a number or string out of range, the step budget used up, or an
// error of a built-in function.
class EvalError : public Error {
 public:
  using Error::Error;
};

}  // namespace zepa::mexpr
