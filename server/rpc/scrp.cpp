// Report queries: whether the user already has a query of a name.
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

// Literals: the query name and the user; the number of the user's query of that name, or "0".
Reply QueryCheckName(const Request& req) {
  AppCall call(req);
  std::string name = req.Literal(0), user = req.Literal(1);
  if (user != std::to_string(call.user().duz))
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " answers for the signed-on user only.");
  for (const std::string& ien : call.Indexed("404.95", "B", name))
    if (call.Record("404.95", ien).Internal(".02") == user) return Reply::Lines({ien});
  return Reply::Lines({"0"});
}

const Procedure kProcedures[] = {
    {"SCRP QUERY CHECK NAME", QueryCheckName, Need::SignOn, kApplicationContext},
};

}  // namespace

std::span<const Procedure> ScrpProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
