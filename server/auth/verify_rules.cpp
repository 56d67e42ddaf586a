/*
 * Checks a proposed verify code by its text alone and words the reason when it is refused.
 */
#include "server/auth/verify_rules.h"

#include "server/auth/codes.h"

namespace zepa::auth {

// The limits are written out here and below, so change them together with kVerifyMinLength and
// kVerifyMaxLength.
std::string_view VerifyCodeHelp() {
  return "A verify code is 8 to 20 characters long, letters, digits and punctuation other than "
         "\"^\" and \";\", with no spaces; it must differ from your current verify code and from "
         "your access code. Small letters count as capitals.";
}

std::string NewVerifyCodeProblem(std::string_view current, std::string_view new_code,
                                 std::string_view confirmation) {
  std::string neu = Capitals(new_code);
  if (neu != Capitals(confirmation)) return "The new verify code and its confirmation differ.";
  if (neu.size() < kVerifyMinLength || neu.size() > kVerifyMaxLength)
    return "The verify code must be 8 to 20 characters long.";
  // The two range tests leave '!' to '~': spaces, control characters and bytes above 127 fail,
  // whether char is signed or not.
  for (char c : neu)
    if (c <= ' ' || c > '~' || c == '^' || c == ';')
      return "The verify code may hold only letters, digits and punctuation other than \"^\" "
             "and \";\".";
  if (neu == Capitals(current)) return "The new verify code must differ from the current one.";
  return {};
}

}  // namespace zepa::auth
