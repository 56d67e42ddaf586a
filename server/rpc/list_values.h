// Reading the values of the application's list parameters.
#pragma once

#include <string>

#include "server/dd/request.h"
#include "server/rpc/assignments.h"

namespace zepa::rpc {

// Some windows send the M literal "" (two double quotes) for an empty value.
std::string Unquoted(const std::string& value);

// "BEGIN" and "END" of a list.
Period PeriodOf(const dd::Request& list);

}  // namespace zepa::rpc
