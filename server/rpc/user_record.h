// The signed-on user's record as the application reads it ("SCUT GET USER RECORD"), the
// user's default report query, and the failure form of the user and report procedures.
#pragma once

#include <string>
#include <vector>

#include "server/rpc/app_call.h"

namespace zepa::rpc {

// user ^ name ^ default query ^ its name ^ account (UCI) ^ volume ^ server ^ (empty) ^ the
// institution of the division the user works in.
std::string UserRecordLine(AppCall& call);

// "0" ^ error count ^ process name, then the messages: how these procedures report a failure.
std::vector<std::string> FailureLines(const Request& req, const std::vector<std::string>& why);

// Nothing when `user` names the signed-on user; the failure otherwise.
std::optional<std::vector<std::string>> NotTheSignedOnUser(AppCall& call, const std::string& user);

}  // namespace zepa::rpc
