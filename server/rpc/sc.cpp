// The application's own helpers: global nodes and counts, locks, keys, deletions, the dated
// status histories, the staff and patient look-ups and the patients' assignment lists.
#include <chrono>

#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/global_access.h"
#include "server/rpc/procedures.h"
#include "server/rpc/site.h"
#include "server/store/mnumber.h"

namespace zepa::rpc {
namespace {

// The number of nodes with a value at or below `ref`: the entries an index holds for a value.
int64_t CountValues(store::Globals& globals, const store::GlobalRef& ref) {
  int64_t n = globals.Get(ref) ? 1 : 0;
  for (auto node = globals.NextNode(ref, ref); node; node = globals.NextNode(node->ref, ref)) ++n;
  return n;
}

Reply GlobalNode(const Request& req) {
  store::GlobalRef ref = ClientReference(req, req.Literal(0), false, true);
  AppCall call(req);
  if (auto value = call.globals().Get(ref)) return Reply::Lines({*value});
  return Reply::Lines({call.globals().Data(ref) ? "" : "{{0}}"});
}

Reply GlobalNodeCount(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  store::GlobalRef root = ClientReference(req, list.Value("ROOT"), true, true);
  std::string xref = list.Value("XREF"), value = list.Value("VALUE");
  if (xref.empty() || value.empty()) return Reply::Lines({"0"});
  return Reply::Lines({std::to_string(CountValues(call.globals(), root.Child(xref).Child(value)))});
}

Reply KeyCheck(const Request& req) {
  return Reply::Lines({req.SignedOnUser().HoldsKey(req.Literal(0)) ? "1" : "0"});
}

Reply LockNode(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  store::GlobalRef node = ClientReference(req, list.Value("NODE"), false, false);
  std::string mode = list.Value("LOCKMODE");
  if (mode == "0") return Reply::Lines({req.session.locks.Unlock(node) ? "1" : "0"});
  if (mode != "1")
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " takes LOCKMODE 1 (lock) or 0 (unlock), not \"" + mode + "\".");
  long double seconds = std::max(0.0L, store::NumericValue(list.Value("TIMEOUT")));
  auto timeout = std::chrono::milliseconds(
      static_cast<int64_t>(std::min(seconds, static_cast<long double>(24 * 3600)) * 1000));
  return Reply::Lines({req.session.locks.Lock(node, timeout) ? "1" : "0"});
}

// Literal "1" asks whether the site's positions name user classes.
Reply UserClassStatus(const Request& req) {
  if (req.Literal(0) != "1")
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " answers the question 1 (are user classes in use) only.");
  AppCall call(req);
  return Reply::Lines({SiteSetting(call.globals(), 1) == "1" ? "1" : "0"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SC GLOBAL NODE", GlobalNode, Need::SignOn, kApp},
    {"SC GLOBAL NODE COUNT", GlobalNodeCount, Need::SignOn, kApp},
    {"SC KEY CHECK", KeyCheck, Need::SignOn, kApp},
    {"SC LOCK/UNLOCK NODE", LockNode, Need::SignOn, kApp},
    {"SC USER CLASS STATUS", UserClassStatus, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> ScProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
