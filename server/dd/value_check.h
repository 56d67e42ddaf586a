// Checking values for a field: what a user typed (the validator turns it into the internal and
// external forms) and what the filer is given (an internal value, checked and put in its
// canonic form). A refusal carries the reason in words.
#pragma once

#include <string>
#include <string_view>

#include "server/dd/dictionary.h"
#include "server/dd/fm_date.h"
#include "server/store/global_reader.h"

namespace zepa::dd {

struct CheckedValue {
  std::string internal;
  std::string external;
  std::string problem;  // empty when the value is valid
  bool ok() const { return problem.empty(); }
};

struct ValueContext {
  const Dictionary& dd;
  store::GlobalReader& globals;
  FmDate today;
  bool externals = true;  // false: a pointer's external value (its entry's name) is not read
};

// Why a text holding a control character is refused.
inline constexpr const char* kNoControlCharacters = "The text may not hold control characters.";

// True for a byte below 32 (CR, LF, the end-of-reply byte 0x04...): text that holds one could
// break the lines of another user's reply.
bool HasControlCharacter(std::string_view text);

// A typed value (not empty, not "@") for a field that can be edited.
CheckedValue CheckInput(const ValueContext& context, const Field& field, std::string_view input);

// An internal value (not empty, not "@") for a field that can be edited.
CheckedValue CheckInternal(const ValueContext& context, const Field& field,
                           std::string_view internal);

// Why a field cannot be given a value directly, or "" when it can.
std::string WhyNotEditable(const Field& field);

// The entries of top-level `file` whose .01 equals `name`, or, when none does, begins with it;
// at most `limit` of them.
std::vector<std::string> EntriesNamed(const ValueContext& context, const FileDef& file,
                                      std::string_view name, size_t limit);

// Every entry of top-level `file` whose .01 begins with `prefix`, in name order.
std::vector<std::string> EntriesBeginning(const ValueContext& context, const FileDef& file,
                                          std::string_view prefix);

}  // namespace zepa::dd
