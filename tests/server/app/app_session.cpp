/*
 * Builds quoted list parameters and signs a session on in its constructor, so that First and
 * ErrorOf can split replies into data or error text.
 */
#include "tests/server/app/app_session.h"

#include <stdexcept>

#include "common/cipher.h"

namespace zepa::test {

wire::Param Named(std::initializer_list<std::pair<std::string, std::string>> values) {
  wire::Param p{wire::Kind::List, "", {}};
  // An empty value is sent as the single byte kEmptyListValue; {"JOB", "7"} becomes subscript
  // "JOB", quotes included, with value 7.
  for (const auto& [name, value] : values)
    p.list.emplace_back("\"" + name + "\"",
                        value.empty() ? std::string(1, wire::kEmptyListValue) : value);
  return p;
}

AppSession::AppSession(const ServerProcess& server, std::string_view user, bool open_context)
    : RawSession(server.port()) {
  if (SignOn(server.user(user)).at(0) == "0")
    throw std::runtime_error("sign-on refused for " + std::string(user));
  // Only "1" counts as an opened context, whereas sign-on fails only on "0".
  if (open_context && Lines("XWB CREATE CONTEXT", {Literal(Encipher(kAppContext))}).at(0) != "1")
    throw std::runtime_error("context refused for " + std::string(user));
}

std::string AppSession::First(std::string_view procedure, std::vector<wire::Param> params) {
  std::vector<std::string> lines = Lines(procedure, std::move(params));
  return lines.empty() ? std::string() : lines.front();
}

std::string AppSession::ErrorOf(std::string_view procedure, std::vector<wire::Param> params) {
  RawReply r = Call(procedure, std::move(params));
  // Empty data is tested first, as it has no marker byte to read.
  if (r.data.empty() || r.data[0] != wire::kServerError)
    throw std::runtime_error(std::string(procedure) + " answered no error: " + r.data);
  return r.data.substr(1);
}

}  // namespace zepa::test
