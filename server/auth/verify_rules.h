// What makes a new verify code acceptable, apart from the checks that need the account itself
// (the current code and the access code).
#pragma once

#include <string>
#include <string_view>

namespace zepa::auth {

inline constexpr size_t kVerifyMinLength = 8;
inline constexpr size_t kVerifyMaxLength = 20;

// The help text shown to a user choosing a new verify code.
std::string_view VerifyCodeHelp();

// Why the new code cannot be used, or an empty text when it can. Codes are compared in capitals.
std::string NewVerifyCodeProblem(std::string_view current, std::string_view new_code,
                                 std::string_view confirmation);

}  // namespace zepa::auth
