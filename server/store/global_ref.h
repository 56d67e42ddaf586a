// A reference to a node of an M global, and its M text form: ^SCTM(404.57,12,0),
// ^SD(404.91,1,"ZEPA"). Subscripts are held as values; a canonic number is printed bare and
// every other value as a string literal with its quotes doubled.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zepa::store {

struct GlobalRef {
  std::string name;  // without the "^": "SCTM", "%ZIS"
  std::vector<std::string> subscripts;

  // The reference one level down: this node's child `subscript`. A temporary reference gives
  // its subscripts to the child rather than copy them.
  GlobalRef Child(std::string subscript) const&;
  GlobalRef Child(std::string subscript) &&;
  bool operator==(const GlobalRef&) const = default;
};

// Raised for a text that is not a global reference; `what()` says what is wrong.
class GlobalRefError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// True for an M name: "%" or a letter, then letters and digits, at most 31 characters.
bool IsName(std::string_view name);

// Parses a closed reference with literal subscripts: ^NAME or ^NAME(sub,...). Numeric literals
// are taken in canonic form (^X(01) is ^X(1)); string literals double their quotes.
GlobalRef ParseGlobalRef(std::string_view text);

// Parses a global root as files name them: an open form ^NAME( or ^NAME(sub,...,) as well as
// the closed forms that ParseGlobalRef takes.
GlobalRef ParseGlobalRoot(std::string_view text);

// The M text of a reference, ^NAME or ^NAME(sub,...).
std::string FormatGlobalRef(const GlobalRef& ref);

// One subscript as M writes it: bare when canonic, else quoted.
std::string FormatSubscript(std::string_view subscript);

}  // namespace zepa::store
