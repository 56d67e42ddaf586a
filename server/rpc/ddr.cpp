// The generic data-dictionary procedures. The engine (server/dd) answers them; this table
// says what a session must hold to call them: signed on, with the application context open.
// What a filing may change is the engine's to check against the user's keys: "SC ZEPA SETUP"
// to change entries of the setup files, "SC ZEPA DELETE" to delete values or entries.
#include "server/dd/ddr.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

constexpr std::string_view kApp = kApplicationContext;

const wire::Param& ListParameter(const Request& req, size_t index) {
  const auto& params = req.call.params;
  if (index >= params.size() || params[index].kind != wire::Kind::List)
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " expects a list as parameter " + std::to_string(index + 1) + ".");
  return params[index];
}

// A procedure whose one parameter is the list the engine reads; it only reads, from one
// snapshot.
template <dd::Lines (*Run)(dd::DdContext&, const wire::Param&)>
Reply WithList(const Request& req) {
  const wire::Param& list = ListParameter(req, 0);
  AppCall call(req);
  store::ReadSnapshot reading(call.connection());
  return Reply::Lines(Run(call.dd(), list));
}

Reply Filer(const Request& req) {
  std::string mode = req.Literal(0);
  const wire::Param& list = ListParameter(req, 1);
  const auto& params = req.call.params;
  std::string flags =
      params.size() > 2 && params[2].kind == wire::Kind::Literal ? params[2].value : std::string();
  AppCall call(req);
  return Reply::Lines(dd::Filer(call.dd(), mode, list, flags));
}

const Procedure kProcedures[] = {
    {"DDR LISTER", WithList<dd::Lister>, Need::SignOn, kApp},
    {"DDR FINDER", WithList<dd::Finder>, Need::SignOn, kApp},
    {"DDR FIND1", WithList<dd::FindOne>, Need::SignOn, kApp},
    {"DDR GETS ENTRY DATA", WithList<dd::Gets>, Need::SignOn, kApp},
    {"DDR VALIDATOR", WithList<dd::Validator>, Need::SignOn, kApp},
    {"DDR FILER", Filer, Need::SignOn, kApp},
    {"DDR GET DD HELP", WithList<dd::Help>, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> DdrProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
