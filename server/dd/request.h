// The list parameter of a data-dictionary procedure, by subscript. Subscripts arrive as M
// subscript lists ("\"FILE\"", "\"FROM\",\"IEN\"", "2,1"); an empty value arrives as the byte
// 0x01 and is read as empty.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/wire.h"

namespace zepa::dd {

// Raised for a subscript that is not an M subscript list.
class RequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The subscripts of an M subscript list: quoted strings (quotes doubled inside) and bare
// numbers; a bare name is taken as its text. Throws RequestError when malformed.
std::vector<std::string> ParseSubscripts(std::string_view text);

class Request {
 public:
  Request() = default;
  explicit Request(const wire::Param& list);  // throws RequestError

  std::optional<std::string> Get(std::string_view name) const;
  std::optional<std::string> Get(std::string_view name, std::string_view sub) const;
  std::string Value(std::string_view name) const { return Get(name).value_or(""); }

  struct Collation {
    bool operator()(const std::vector<std::string>& a, const std::vector<std::string>& b) const;
  };
  using Entries = std::map<std::vector<std::string>, std::string, Collation>;

  // Every entry, the subscripts in M collation order.
  const Entries& entries() const { return entries_; }

 private:
  Entries entries_;
};

}  // namespace zepa::dd
