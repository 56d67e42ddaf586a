// Broker housekeeping: application contexts, broker information and the keep-alive.
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

Reply CreateContext(const Request& req) {
  std::string name = req.Deciphered(0);
  // A refused context leaves none open, so a failed switch never keeps the old rights.
  req.session.context.clear();
  if (name.empty()) return Reply::Lines({"1"});
  if (!ContextExists(name))
    return Reply::Lines({"The context '" + name + "' does not exist on server."});
  auth::User u = req.SignedOnUser();
  if (!u.MayOpen(name)) {
    req.Note("context " + name + " refused to " + u.name);
    return Reply::Lines({"User " + u.name + " may not use the context '" + name + "'."});
  }
  req.session.context = name;
  return Reply::Lines({"1"});
}

Reply BrokerInfo(const Request& req) {
  return Reply::Lines({std::to_string(req.services.settings.broker_timeout_seconds)});
}

Reply ImHere(const Request&) {
  return Reply::Lines({"1"});
}

const Procedure kProcedures[] = {
    {"XWB CREATE CONTEXT", CreateContext},
    {"XWB GET BROKER INFO", BrokerInfo, Need::Nothing},
    {"XWB IM HERE", ImHere, Need::Nothing},
};

}  // namespace

std::span<const Procedure> XwbProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
