#include "server/mexpr/functions.h"

#include "server/mexpr/errors.h"

namespace zepa::mexpr {

void Budget::Charge(int64_t steps) {
  left_ -= steps;
  if (left_ < 0) throw EvalError("The expression took too many steps");
}

void FunctionRegistry::Add(std::string name, size_t min_args, size_t max_args, Builtin body) {
  auto fn = std::make_shared<const Function>(Function{name, min_args, max_args, std::move(body)});
  functions_[std::move(name)] = std::move(fn);
}

std::shared_ptr<const Function> FunctionRegistry::Find(std::string_view name) const {
  auto it = functions_.find(name);
  return it == functions_.end() ? nullptr : it->second;
}

}  // namespace zepa::mexpr
