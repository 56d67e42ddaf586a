/*
 * Counts down what evaluations may spend and keeps the table of built-in functions. A Budget fixes
 * its deadline when built; step charges look at the clock only now and then, read charges do so
 * each time, and an overrun throws. The registry hands out shared pointers, so a replaced function
 * lives on in the texts that hold it.
 */
#include "server/mexpr/functions.h"

#include "server/mexpr/errors.h"

namespace zepa::mexpr {

namespace {

constexpr int64_t kStepsBetweenTimeChecks = 1024;

}  // namespace

Budget::Budget(Limits limits)
    : limits_(std::move(limits)),
      steps_left_(limits_.steps),
      bytes_left_(limits_.bytes),
      deadline_(limits_.clock() + limits_.time),
      until_time_check_(kStepsBetweenTimeChecks) {}

// The limit itself may be used up: with 100 steps, charges of 60 and 40 pass and one more throws.
// The count then stays below zero, so later charges on a shared budget throw too.
void Budget::Charge(int64_t steps) {
  steps_left_ -= steps;
  if (steps_left_ < 0)
    throw EvalError("The expression took too many steps (more than " +
                    std::to_string(limits_.steps) + ")");
  until_time_check_ -= steps;
  if (until_time_check_ <= 0) CheckTime();
}

void Budget::ChargeRead(size_t bytes) {
  bytes_left_ -= static_cast<int64_t>(bytes);
  if (bytes_left_ < 0)
    throw EvalError("The expression read too much data (more than " +
                    std::to_string(limits_.bytes) + " bytes)");
  CheckTime();
}

void Budget::CheckTime() {
  until_time_check_ = kStepsBetweenTimeChecks;
  if (limits_.clock() > deadline_)
    throw EvalError("The expression took too long (more than " +
                    std::to_string(limits_.time.count()) + " ms)");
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
