/*
 * Takes a call from the wire to its handler and back to a reply. Dispatch looks the name up in the
 * table filled by Add, asks Refusal whether the session holds what the procedure needs, and then
 * runs the handler with a Request that gives it parameters, user and log. Exceptions from either
 * step end here as error replies: a parameter error's text reaches the client, the text of others
 * stays in the log.
 */
#include "server/rpc/dispatcher.h"

namespace zepa::rpc {

std::string Quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
}

namespace {

// Why the session may not run the procedure, or an empty text when it may.
std::string Refusal(const Procedure& p, const Request& req) {
  const SessionState& s = req.session;
  bool signed_on = s.duz.has_value();
  bool identified = signed_on || s.changing.has_value();
  // Naming a context or a key implies sign-on even when `need` is weaker: a row with Need::Nothing
  // and a key still refuses a session without a duz. SignedOnUser below is therefore reached only
  // with a duz set.
  bool needs_sign_on = p.need == Need::SignOn || !p.context.empty() || !p.key.empty();
  if ((needs_sign_on && !signed_on) || (p.need == Need::Identity && !identified))
    return "Not signed on. Sign on to the server before calling remote procedure " +
           Quoted(p.name) + ".";
  if (!p.context.empty() && s.context != p.context)
    return "Remote procedure not registered to application.";
  if (!p.key.empty() && !req.SignedOnUser().HoldsKey(p.key))
    return "You do not hold the security key " + Quoted(p.key) + " that remote procedure " +
           Quoted(p.name) + " needs.";
  return {};
}

}  // namespace

std::string Request::Literal(size_t index) const {
  if (index >= call.params.size() || call.params[index].kind != wire::Kind::Literal)
    throw ParameterError("Remote procedure " + Quoted(call.procedure) +
                         " expects a literal as parameter " + std::to_string(index + 1) + ".");
  return call.params[index].value;
}

std::string Request::Deciphered(size_t index) const {
  std::string out;
  // The error gives the parameter's position and not its value, as the text goes to both the log
  // and the client.
  if (!Decipher(Literal(index), out, services.cipher))
    throw ParameterError("Remote procedure " + Quoted(call.procedure) +
                         " could not decipher parameter " + std::to_string(index + 1) + ".");
  return out;
}

auth::User Request::SignedOnUser() const {
  // Looked up again on each call, so a session whose account has been removed fails here although
  // its duz is still set.
  auto user = session.duz ? services.users.Find(*session.duz) : std::nullopt;
  if (!user) throw std::runtime_error("the signed-on account no longer exists");
  return *user;
}

void Request::Note(std::string_view text) const {
  services.log.Line("session " + std::to_string(session.id) + ": " + std::string(text));
}

// The table keeps pointers into the given array, so the array must outlive the dispatcher.
void Dispatcher::Add(std::span<const Procedure> procedures) {
  for (const Procedure& p : procedures)
    if (!table_.emplace(std::string(p.name), &p).second)
      throw std::logic_error("remote procedure " + std::string(p.name) + " registered twice");
}

Reply Dispatcher::Dispatch(const wire::Call& call, SessionState& session,
                           Services& services) const {
  Request req{call, session, services};
  auto it = table_.find(call.procedure);
  if (it == table_.end()) {
    req.Note("unknown remote procedure " + call.procedure);
    return Reply::Error("Remote procedure " + Quoted(call.procedure) +
                        " doesn't exist on the server.");
  }
  const Procedure& p = *it->second;
  try {
    // Inside the try because the key check reads the user's account and can throw.
    if (std::string why = Refusal(p, req); !why.empty()) {
      req.Note("refused " + call.procedure + ": " + why);
      return Reply::Refusal(why);
    }
    return p.handler(req);
  } catch (const ParameterError& e) {
    // ParameterError is itself a std::exception, so this clause must stay ahead of the general
    // one, or clients would lose its text.
    req.Note(call.procedure + ": " + e.what());
    return Reply::Error(e.what());
  } catch (const std::exception& e) {
    req.Note(call.procedure + " failed: " + e.what());
    return Reply::Error("Remote procedure " + Quoted(call.procedure) + " failed on the server.");
  }
}

}  // namespace zepa::rpc
