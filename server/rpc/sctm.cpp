// The team auto-links: a team's links, the teams an entry is linked to, and the replacement of
// a team's whole set.
#include <algorithm>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/iens.h"
#include "server/dd/index_scan.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"
#include "server/rpc/team_links.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

constexpr const char* kSetupKey = "SC ZEPA SETUP";

// The linked entry's name, "" when it is gone.
std::string LinkedName(AppCall& call, const TeamLink& link) {
  std::string_view file = LinkFile(link.type);
  if (file.empty() || !dd::IsEntryNumber(link.id)) return "";
  dd::RecordView entry = call.Record(file, link.id);
  return entry.Exists() ? entry.External(*entry.file().FindField(dd_numbers::kNameField)) : "";
}

// Literal team: line 0 the team's name, then name ^ type ^ id for each link. No lines for a
// team that does not exist.
Reply GetRecord(const Request& req) {
  AppCall call(req);
  std::string team = req.Literal(0);
  if (!dd::IsEntryNumber(team)) return Reply::Lines({});
  dd::RecordView t = call.Record(dd_numbers::team::kFile, team);
  if (!t.Exists()) return Reply::Lines({});
  std::vector<std::string> out = {t.Internal(dd_numbers::team::kName)};
  for (const TeamLink& link : ReadTeamLinks(call.globals(), team)) {
    std::string name = LinkedName(call, link);
    if (!name.empty()) out.push_back(name + "^" + link.type + "^" + link.id);
  }
  return Reply::Lines(out);
}

// Literals type and id: the names of the teams linked to that entry, in name order.
Reply GetLink(const Request& req) {
  AppCall call(req);
  std::string type = req.Literal(0), id = req.Literal(1);
  std::vector<std::string> names;
  dd::EntryNumbers(
      call.globals(), dd::TopLevelRoot(*call.dd().dd, dd_numbers::team::kFile), false, std::nullopt,
      [&](const std::string& team) {
        for (const TeamLink& link : ReadTeamLinks(call.globals(), team))
          if (link.type == type && link.id == id) {
            names.push_back(
                call.Record(dd_numbers::team::kFile, team).Internal(dd_numbers::team::kName));
            break;
          }
        return true;
      });
  std::sort(names.begin(), names.end());
  return Reply::Lines(names);
}

// Literal team and a list "1", "2", ... of name ^ type ^ id: the team's whole set of links,
// which replaces the one it had. "1" when saved; otherwise "0" ^ the reason, and nothing changes.
Reply SetRecord(const Request& req) {
  AppCall call(req);
  std::string team = req.Literal(0);
  auto refuse = [](const std::string& why) { return Reply::Lines({"0^" + why}); };
  if (!dd::IsEntryNumber(team) || !call.Record(dd_numbers::team::kFile, team).Exists())
    return refuse("There is no team " + team + ".");
  std::vector<TeamLink> links;
  // A team without links sends an empty list, or none at all.
  if (req.call.params.size() > 1) {
    for (const auto& [subs, value] : call.List(1).entries()) {
      std::string n = Join(subs, ",");
      if (subs.size() != 1 || !dd::IsEntryNumber(subs[0]))
        return refuse("Line " + n + " is not numbered 1, 2, ...");
      TeamLink link{Piece(value, "^", 2), Piece(value, "^", 3)};
      if (LinkFile(link.type).empty())
        return refuse("Line " + n + ": " + link.type + " is not a link type.");
      if (LinkedName(call, link).empty())
        return refuse("Line " + n + ": there is no " + link.type + " " + link.id + ".");
      bool twice = std::any_of(links.begin(), links.end(), [&](const TeamLink& l) {
        return l.type == link.type && l.id == link.id;
      });
      if (!twice) links.push_back(std::move(link));
    }
  }
  store::Transaction tx(call.connection());
  WriteTeamLinks(call.globals(), team, links);
  tx.Commit();
  call.Note("team " + team + " auto-links saved: " + std::to_string(links.size()));
  return Reply::Lines({"1"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SCTM AUTOLINK GETRECORD", GetRecord, Need::SignOn, kApp},
    {"SCTM AUTOLINK GETLINK", GetLink, Need::SignOn, kApp},
    {"SCTM AUTOLINK SETRECORD", SetRecord, Need::SignOn, kApp, kSetupKey},
};

}  // namespace

std::span<const Procedure> SctmProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
