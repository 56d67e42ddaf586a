// The built-in functions that $$TAG^ROUTINE calls map to. The server registers each by name
// with the number of arguments it takes; a call to a name that is not registered is refused
// when the text is parsed. application_functions.h lists the names the client's screens use.
#pragma once

#include <chrono>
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

// The steps one evaluation may take when it has a budget of its own.
inline constexpr int64_t kDefaultSteps = 100000;

// What evaluating may spend: steps (every node evaluated and every piece of work costs some),
// bytes read from the globals, and time. One budget may serve many evaluations, as all the
// screens of one call share one.
struct Limits {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  int64_t steps = kDefaultSteps;
  int64_t bytes = int64_t{16} << 20;
  std::chrono::milliseconds time{10'000};
  Clock clock = std::chrono::steady_clock::now;  // tests may give a clock of their own
};

// Counts what is left of the limits; throws EvalError once any of them is passed.
class Budget {
 public:
  explicit Budget(Limits limits);
  void Charge(int64_t steps);
  // Reading `bytes` from the globals; the time is looked at on every read and every so many
  // steps.
  void ChargeRead(size_t bytes);

 private:
  void CheckTime();

  Limits limits_;
  int64_t steps_left_;
  int64_t bytes_left_;
  std::chrono::steady_clock::time_point deadline_;
  int64_t until_time_check_;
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
