// The client/server version check, a patient's position assignments and the waiting list.
#include <algorithm>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/fm_date.h"
#include "server/rpc/app_call.h"
#include "server/rpc/assignments.h"
#include "server/rpc/contexts.h"
#include "server/rpc/list_values.h"
#include "server/rpc/procedures.h"
#include "server/rpc/site.h"
#include "server/rpc/site_records.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

// Literal ServerPatch "^" ClientVersion: the client's time limit in seconds when this server is
// that patch and serves that version, "0" otherwise.
Reply VerifySync(const Request& req) {
  const Settings& s = req.services.settings;
  std::string text = req.Literal(0);
  std::string patch = Piece(text, "^", 1), version = Piece(text, "^", 2);
  bool served = patch == s.server_patch &&
                std::find(s.client_versions.begin(), s.client_versions.end(), version) !=
                    s.client_versions.end();
  if (!served) req.Note("client version " + version + " for patch " + patch + " refused");
  return Reply::Lines({served ? std::to_string(s.client_time_limit_seconds) : "0"});
}

Reply PositionAssignList(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  return Reply::Lines(
      PositionAssignmentList(call, list.Value("DFN"), list.Value("TEAMASSIGN"), PeriodOf(list)));
}

// Puts a patient on the waiting list of a team or of one of its positions: "1", or "0" and
// the reason.
Reply WaitListEntryHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  WaitListEntry e{"",
                  list.Value("DFN"),
                  list.Value("TEAM"),
                  list.Value("POSITION"),
                  dd::InternalDate(dd::ClockNow(true)),
                  std::to_string(call.user().duz),
                  list.Value("COMMENT")};
  auto refuse = [](std::string why) { return Reply::Lines({"0^" + std::move(why)}); };
  if (!call.Record(dd_numbers::patient::kFile, e.dfn).Exists())
    return refuse("There is no patient " + e.dfn + ".");
  if (!call.Record(dd_numbers::team::kFile, e.team).Exists())
    return refuse("There is no team " + e.team + ".");
  if (!e.position.empty() && call.Record(dd_numbers::team_position::kFile, e.position)
                                     .Internal(dd_numbers::team_position::kTeam) != e.team)
    return refuse("Position " + e.position + " is not one of the team's.");
  if (!e.comment.empty() && (e.comment.size() < 3 || e.comment.size() > 60))
    return refuse("The comment must be 3 to 60 characters long.");
  store::Transaction tx(call.connection());
  std::string ien = AddToWaitList(call.globals(), e);
  tx.Commit();
  call.Note("patient " + e.dfn + " put on the waiting list of team " + e.team);
  return Reply::Lines({"1^" + ien});
}

// Closes an open waiting-list entry: list ".SC" with "ENTRY" and "DISPOSITION", A (assigned:
// the patient now holds a current assignment to the entry's team, or to its position), N (no
// longer needed) or E (assigned elsewhere). The session's user and the time are recorded. "1",
// or "0" and the reason.
Reply WaitListCloseHandler(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  auto refuse = [](std::string why) { return Reply::Lines({"0^" + std::move(why)}); };
  const std::string code = list.Value("DISPOSITION");
  if (code != "A" && code != "N" && code != "E")
    return refuse("The disposition must be A, N or E.");
  store::Transaction tx(call.connection());
  std::optional<WaitListEntry> e = WaitListEntryOf(call.globals(), list.Value("ENTRY"));
  if (!e) return refuse("There is no waiting-list entry " + list.Value("ENTRY") + ".");
  if (!e->disposition.empty()) return refuse("The waiting-list entry is closed already.");
  if (code == "A") {
    bool assigned = false;
    if (e->position.empty()) {
      for (const std::string& line : TeamList(call, e->dfn, {}, ""))
        assigned = assigned || Piece(line, "^", 1) == e->team;
    } else {
      for (const std::string& line : ActivePositionAssignments(call, e->dfn, e->team, {}))
        assigned = assigned || Piece(line, "^", 3) == e->position;
    }
    if (!assigned)
      return refuse(e->position.empty() ? "The patient is not assigned to the team."
                                        : "The patient is not assigned to the position.");
  }
  CloseWaitListEntry(call.globals(), *e, code, dd::InternalDate(dd::ClockNow(true)),
                     std::to_string(call.user().duz));
  tx.Commit();
  call.Note("waiting-list entry " + e->ien + " of patient " + e->dfn + " closed (" + code + ")");
  return Reply::Lines({"1"});
}

// The site's entry in the parameter file, "0" when the site has none.
Reply ParameterIen(const Request& req) {
  AppCall call(req);
  return Reply::Lines({call.Record(dd_numbers::scheduling_parameter::kFile, kSiteEntry).Exists()
                           ? kSiteEntry
                           : "0"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SCMC VERIFY C/S SYNC", VerifySync, Need::SignOn, kApp},
    {"SCMC POSITION ASSIGN LIST", PositionAssignList, Need::SignOn, kApp},
    {"SCMC WAIT LIST ENTRY", WaitListEntryHandler, Need::SignOn, kApp},
    {"SCMC WAIT LIST CLOSE", WaitListCloseHandler, Need::SignOn, kApp},
    {"SCMC GET PARAMETER IEN", ParameterIen, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> ScmcProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
