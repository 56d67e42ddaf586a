// The application's own helpers: global nodes and counts, locks, keys, deletions, the dated
// status histories, the staff and patient look-ups and the patients' assignment lists.
#include <algorithm>
#include <chrono>

#include "common/piece.h"
#include "server/dd/private_entries.h"
#include "server/rpc/app_call.h"
#include "server/rpc/assignments.h"
#include "server/rpc/contexts.h"
#include "server/rpc/deletion.h"
#include "server/rpc/global_access.h"
#include "server/rpc/history_checks.h"
#include "server/rpc/list_values.h"
#include "server/rpc/patients.h"
#include "server/rpc/procedures.h"
#include "server/rpc/site.h"
#include "server/rpc/staff_lookup.h"
#include "server/store/mnumber.h"

namespace zepa::rpc {
namespace {

// The number of nodes with a value at or below `ref`: the entries an index holds for a value.
int64_t CountValues(store::Globals& globals, const store::GlobalRef& ref) {
  // The node itself counts when it has a value, then each node with a value below it. With nothing
  // at `ref` and entries 4, 9 and 12 under it, the count is 3.
  int64_t n = globals.Get(ref) ? 1 : 0;
  for (auto node = globals.NextNode(ref, ref); node; node = globals.NextNode(node->ref, ref)) ++n;
  return n;
}

// Tells three cases apart: a value is returned as it is, a node that only has others below it
// gives an empty line, and a node that does not exist gives "{{0}}".
Reply GlobalNode(const Request& req) {
  store::GlobalRef ref = ClientReference(req, req.Literal(0), false, true);
  AppCall call(req);
  // Asked before the value is read. A hidden node answers just like a missing one, so the reply
  // does not reveal that it exists.
  if (dd::PrivateEntries(*call.dd().dd).Hidden(call.globals(), ref, call.dd().caller.duz))
    return Reply::Lines({"{{0}}"});
  if (auto value = call.globals().Get(ref)) return Reply::Lines({*value});
  // Reached only when the node has no value, so a nonzero Data here means there are nodes below
  // it.
  return Reply::Lines({call.globals().Data(ref) ? "" : "{{0}}"});
}

Reply GlobalNodeCount(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  store::GlobalRef root = ClientReference(req, list.Value("ROOT"), true, true);
  std::string xref = list.Value("XREF"), value = list.Value("VALUE");
  // Both are needed to name one value of an index. Without either the answer is a count of 0, not
  // an error.
  if (xref.empty() || value.empty()) return Reply::Lines({"0"});
  return Reply::Lines({std::to_string(CountValues(call.globals(), root.Child(xref).Child(value)))});
}

Reply KeyCheck(const Request& req) {
  return Reply::Lines({req.SignedOnUser().HoldsKey(req.Literal(0)) ? "1" : "0"});
}

// The locks belong to the session, so a node locked by one call stays held for a later call to
// unlock.
Reply LockNode(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  store::GlobalRef node = LockableReference(req, list.Value("NODE"));
  std::string mode = list.Value("LOCKMODE");
  // Unlocking is settled first and ignores TIMEOUT; "0" here means that Unlock reported failure.
  if (mode == "0") return Reply::Lines({req.session.locks.Unlock(node) ? "1" : "0"});
  if (mode != "1")
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " takes LOCKMODE 1 (lock) or 0 (unlock), not \"" + mode + "\".");
  // The table caps the wait; the cap here only keeps the conversion in range.
  long double seconds = std::clamp(store::NumericValue(list.Value("TIMEOUT")), 0.0L, 3600.0L);
  // Seconds become whole milliseconds: 2.5 gives 2500, a negative wait has been raised to 0, and
  // anything above an hour has been cut to 3600000.
  auto timeout = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
  // A refusal names the user holding the node as a second piece; a client that reads the whole
  // answer as "1" or not still reads it as refused.
  std::string holder;
  if (req.session.locks.Lock(node, timeout, &holder)) return Reply::Lines({"1"});
  return Reply::Lines({holder.empty() ? "0" : "0^" + holder});
}

// Literal "1" asks whether the site's positions name user classes.
Reply UserClassStatus(const Request& req) {
  if (req.Literal(0) != "1")
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " answers the question 1 (are user classes in use) only.");
  AppCall call(req);
  // Any setting other than "1" is answered with "0".
  return Reply::Lines({SiteSetting(call.globals(), 1) == "1" ? "1" : "0"});
}

Reply DeleteEntryHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  return Reply::Lines({DeleteEntry(call, list.Value("ROOT"), list.Value("IEN")) ? "1" : "0"});
}

Reply StaffLookupHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  // A class sent in USRCLASS counts only when USRCOK is "1"; otherwise it is replaced by an empty
  // one. The values are given by position, so their order has to follow the members of StaffQuery.
  StaffQuery query{list.Value("VALUE"), list.Value("USRCOK") == "1" ? list.Value("USRCLASS") : "",
                   list.Value("SCREEN")};
  return Reply::Lines(StaffLookup(call, query));
}

Reply PatientLookupHandler(const Request& req) {
  AppCall call(req);
  return Reply::Lines(PatientLookup(call, call.List(0).Value("VALUE")));
}

Reply TeamListHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  return Reply::Lines(
      TeamList(call, list.Value("DFN"), PeriodOf(list), Unquoted(list.Value("PURP"))));
}

Reply ActivePositionsHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  return Reply::Lines(
      ActivePositionAssignments(call, list.Value("DFN"), list.Value("TEAM"), PeriodOf(list)));
}

// Literal DFN, or DFN "^" team from the capacity checks.
Reply MeansTestHandler(const Request& req) {
  AppCall call(req);
  // One split serves both forms: "123^45" gives patient 123 and team 45, while a plain "123"
  // leaves the team empty.
  std::string value = req.Literal(0);
  return Reply::Lines({MeansTestLine(call, Piece(value, "^", 1), Piece(value, "^", 2))});
}

Reply PositionHolderHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  Period p = PeriodOf(list);
  // The look-up takes a single day, so the period is reduced to one: its end if given, else its
  // begin, else today. January 1 to March 31 asks about March 31, and a period with only a begin
  // asks about that day.
  std::string date = !p.end.empty() ? p.end : !p.begin.empty() ? p.begin : call.Today();
  return Reply::Lines({PositionHolder(call, list.Value("IEN"), date)});
}

// The history checks: "1", or "0" with the reason in piece 2 (or, for the inactivation and
// deletion checks, piece 3).
template <CheckResult (*Check)(HistoryCheck&, const dd::Request&), bool kReasonInPiece3>
Reply HistoryHandler(const Request& req) {
  // The check is a template argument, so each instance is a plain function that fits the procedure
  // table. FILE and IEN are common to the checks and are read here; the rest of the list is left
  // to the check itself.
  AppCall call(req);
  const dd::Request& list = call.List(0);
  HistoryCheck history(call, list.Value("FILE"), list.Value("IEN"));
  CheckResult r = Check(history, list);
  if (r.ok) return Reply::Lines({"1"});
  // With the flag set the reply is "0^^reason", with piece 2 left empty; without it, "0^reason".
  // The flag given in the procedure table therefore decides where a client finds the text.
  return Reply::Lines({std::string(kReasonInPiece3 ? "0^^" : "0^") + r.message});
}

// This and the four adapters after it pick out the parameters their check needs, which gives all
// five the one signature HistoryHandler accepts.
CheckResult NewHistory(HistoryCheck& h, const dd::Request& l) {
  return h.NewEntry(l.Value("DATE"));
}
// HIEN is passed in addition to the IEN that HistoryHandler has already given to the HistoryCheck.
CheckResult ChangeHistory(HistoryCheck& h, const dd::Request& l) {
  return h.ChangeDate(l.Value("HIEN"), l.Value("DATE"));
}
CheckResult HistoryStatus(HistoryCheck& h, const dd::Request& l) {
  return h.Status(l.Value("STATUS"), l.Value("DATE"));
}
CheckResult InactivateEntry(HistoryCheck& h, const dd::Request& l) {
  return h.Inactivate(l.Value("DATE"));
}
CheckResult DeleteHistory(HistoryCheck& h, const dd::Request& l) {
  return h.Delete(l.Value("HIEN"));
}

constexpr std::string_view kApp = kApplicationContext;

// Each row ties the name a client calls to its handler, and every row requires a sign-on and the
// application's context. Among the history checks, the last two rows set the flag that moves the
// reason to piece 3.
const Procedure kProcedures[] = {
    {"SC GLOBAL NODE", GlobalNode, Need::SignOn, kApp},
    {"SC GLOBAL NODE COUNT", GlobalNodeCount, Need::SignOn, kApp},
    {"SC KEY CHECK", KeyCheck, Need::SignOn, kApp},
    {"SC LOCK/UNLOCK NODE", LockNode, Need::SignOn, kApp},
    {"SC USER CLASS STATUS", UserClassStatus, Need::SignOn, kApp},
    {"SC DELETE ENTRY", DeleteEntryHandler, Need::SignOn, kApp, "SC ZEPA DELETE"},
    {"SC STAFF LOOKUP", StaffLookupHandler, Need::SignOn, kApp},
    {"SC PATIENT LOOKUP", PatientLookupHandler, Need::SignOn, kApp},
    {"SC TEAM LIST", TeamListHandler, Need::SignOn, kApp},
    {"SC ACTIVE POSITION ASSIGNMENTS", ActivePositionsHandler, Need::SignOn, kApp},
    {"SC MEAN TEST", MeansTestHandler, Need::SignOn, kApp},
    {"SC PRTP", PositionHolderHandler, Need::SignOn, kApp},
    {"SC NEW HISTORY OK", HistoryHandler<NewHistory, false>, Need::SignOn, kApp},
    {"SC CHANGE HISTORY OK", HistoryHandler<ChangeHistory, false>, Need::SignOn, kApp},
    {"SC HISTORY STATUS OK", HistoryHandler<HistoryStatus, false>, Need::SignOn, kApp},
    {"SC INACTIVATE ENTRY", HistoryHandler<InactivateEntry, true>, Need::SignOn, kApp},
    {"SC DELETE HISTORY", HistoryHandler<DeleteHistory, true>, Need::SignOn, kApp},
};

}  // namespace

// The span only refers to the static table, which lasts as long as the program, so the caller may
// keep it.
std::span<const Procedure> ScProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
