// The built-in functions that $$TAG^ROUTINE calls map to. The server registers each by name
// with the number of arguments it takes; a call to a name that is not registered is refused
// when the text is parsed. application_functions.h lists the names the client's screens use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/mexpr/environment.h"
#include "server/store/global_reader.h"

namespace zepa::mexpr {

// Counts the evaluation steps left; every node evaluated and every piece of work costs some.
class Budget {
 public:
  explicit Budget(int64_t steps) : left_(steps) {}
  // Throws EvalError when the steps run out.
  void Charge(int64_t steps);

 private:
  int64_t left_;
};

// What a built-in may use: read access to the globals, the environment, and the budget, which
// it should charge for work that grows with the data it reads.
struct CallContext {
  store::GlobalReader& globals;
  const Environment& environment;
  Budget& budget;
};

// The actual arguments in order; an omitted one ($$F(A,,B)) is nothing.
using Arguments = std::vector<std::optional<std::string>>;
// Returns the function's value; throws EvalError for its own errors. Session threads may call
// one body at the same time.
using Builtin = std::function<std::string(CallContext&, const Arguments&)>;

struct Function {
  std::string name;  // "TAG^ROUTINE"
  size_t min_args;
  size_t max_args;
  Builtin body;
};

class FunctionRegistry {
 public:
  // Registers (or replaces) the function called as $$name. `name` is "TAG^ROUTINE".
  void Add(std::string name, size_t min_args, size_t max_args, Builtin body);
  // The function, or null. Parsed texts keep what they found, so a registry may go away
  // before them.
  std::shared_ptr<const Function> Find(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<const Function>, std::less<>> functions_;
};

}  // namespace zepa::mexpr
