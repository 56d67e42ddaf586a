// Runs a call: finds the procedure in the table, checks what the session must hold, then runs
// its handler. Handlers answer only through Reply.
#pragma once

#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/wire.h"
#include "server/rpc/reply.h"
#include "server/rpc/services.h"
#include "server/rpc/session.h"

namespace zepa::rpc {

// What the session must have done before the procedure runs.
enum class Need {
  Nothing,   // the sign-on procedures themselves
  Identity,  // signed on, or proved the codes of an account whose verify code has expired
  SignOn,    // signed on
};

// A procedure's name as messages quote it: 'SC GLOBAL NODE'.
std::string Quoted(std::string_view name);

// Bad parameters; its text goes back to the client as the procedure error.
class ParameterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Request {
  const wire::Call& call;
  SessionState& session;
  Services& services;

  // The literal at `index` (counted from 0); throws ParameterError when there is none.
  std::string Literal(size_t index) const;
  // The literal at `index`, deciphered with the sign-on cipher.
  std::string Deciphered(size_t index) const;
  // The signed-on user; throws when the account has gone.
  auth::User SignedOnUser() const;
  void Note(std::string_view text) const;  // a session log line
};

using Handler = Reply (*)(const Request&);

struct Procedure {
  std::string_view name;
  Handler handler;
  Need need = Need::SignOn;
  std::string_view context = {};  // application context the session must have open
  std::string_view key = {};      // security key the user must hold
};

class Dispatcher {
 public:
  // Adds a namespace's procedures; throws std::logic_error on a name given twice.
  void Add(std::span<const Procedure> procedures);
  Reply Dispatch(const wire::Call& call, SessionState& session, Services& services) const;

 private:
  std::map<std::string, const Procedure*, std::less<>> table_;
};

}  // namespace zepa::rpc
