/*
 * Turns a quoted empty value into an empty string, also for both period ends.
 */
#include "server/rpc/list_values.h"

namespace zepa::rpc {

std::string Unquoted(const std::string& value) {
  return value == "\"\"" ? std::string() : value;
}

Period PeriodOf(const dd::Request& list) {
  return {Unquoted(list.Value("BEGIN")), Unquoted(list.Value("END"))};
}

}  // namespace zepa::rpc
