// What a data-dictionary procedure runs with: the database, the caller, today and the
// dictionary. Procedures refuse through Refusal, which carries the error the client is shown.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/builtins.h"
#include "server/dd/dd_error.h"
#include "server/dd/dictionary.h"
#include "server/dd/fm_date.h"
#include "server/mexpr/functions.h"
#include "server/store/database.h"
#include "server/store/locks.h"

namespace zepa::dd {

class ActivityMemo;

struct Caller {
  std::string duz;                                      // the signed-on user's entry number
  std::function<bool(std::string_view key)> holds_key;  // unset: holds no key
  store::LockOwner* locks = nullptr;  // the session's locks, for filings that ask to lock
};

// What one call may spend on the screens it was sent, all of them together: its client waits
// 45 seconds at most, and other sessions share the machine.
inline mexpr::Limits CallLimits() {
  return {.steps = 5'000'000, .bytes = int64_t{64} << 20, .time = std::chrono::seconds(10)};
}

struct DdContext {
  store::Connection& connection;
  Caller caller;
  std::optional<FmDate> today = std::nullopt;  // the clock's date when unset
  const Dictionary* dd = &StandardDictionary();
  const mexpr::FunctionRegistry* functions = &ApplicationFunctions();
  mexpr::Limits limits = CallLimits();
  // Where a caller that files many assignments in one write transaction keeps whether their
  // teams and positions are active; unset: asked afresh for each filing.
  ActivityMemo* activity = nullptr;

  FmDate Today() const { return today ? *today : ClockNow(false); }
  bool Holds(std::string_view key) const { return caller.holds_key && caller.holds_key(key); }
};

// Ends a procedure with its errors section.
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(DdError error) : Refusal(std::vector<DdError>{std::move(error)}) {}
  explicit Refusal(std::vector<DdError> errors)
      : std::runtime_error(errors.front().text.front()), errors_(std::move(errors)) {}
  const std::vector<DdError>& errors() const { return errors_; }

 private:
  std::vector<DdError> errors_;
};

}  // namespace zepa::dd
