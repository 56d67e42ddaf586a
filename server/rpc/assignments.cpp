/*
 * Builds the "^"-joined lines that describe a patient's team and position assignments, and the
 * holder of a position on a date. The lists follow the "B" indexes, from patient to team
 * assignment (404.42) and from team assignment to position assignment (404.43), drop entries
 * through InPeriod and add names looked up in the related files. PositionHolder works from the
 * position's dated histories instead, by way of ActiveLine. Nothing is filed or kept between
 * calls, and callers rely on the order of the pieces.
 */
#include "server/rpc/assignments.h"

#include <algorithm>

#include "common/piece.h"
#include "server/dd/history.h"
#include "server/rpc/date_text.h"

namespace zepa::rpc {
namespace {

// Whether an assignment from `from` to `to` (empty: open) belongs in the list.
bool InPeriod(const Period& p, const std::string& from, const std::string& to,
              const std::string& today) {
  // With no dates asked only the end counts, so an assignment that begins after today is listed as
  // well.
  if (p.begin.empty() && p.end.empty()) return !dd::Reached(to, today);
  // Both limits are inclusive: an assignment that ends on the day the period begins, or starts on
  // the day it ends, is listed. A period with one empty side is open on that side.
  bool starts_by_end = p.end.empty() || !Earlier(p.end, from);
  bool lasts_to_begin = to.empty() || p.begin.empty() || !Earlier(to, p.begin);
  return starts_by_end && lasts_to_begin;
}

// An empty number gives an empty name without a lookup, so optional links can be passed in as they
// are.
std::string NameOf(AppCall& call, const char* file, const std::string& ien) {
  if (ien.empty()) return "";
  return call.Record(file, ien).Internal(".01");
}

// The entry of a history in force on `date` when it is active, or nothing.
std::optional<dd::HistoryLine> ActiveLine(AppCall& call, const char* file, const std::string& owner,
                                          const std::string& date) {
  // The line in force is picked first and its status tested afterwards, so an inactive line gives
  // nothing even when an older one was active. `file` must be one HistoryOf knows, since its
  // result is dereferenced.
  dd::RecordView any = call.Record("404.57", owner);
  auto line = dd::LineOn(dd::HistoryLines(any, *dd::HistoryOf(file), owner), date);
  if (!line || line->status != "1") return std::nullopt;
  return line;
}

// Who holds `position` today, by name.
std::string StaffName(AppCall& call, const std::string& position) {
  return call.Record("404.57", position).Internal("304");
}

}  // namespace

std::vector<std::string> TeamList(AppCall& call, const std::string& patient, const Period& period,
                                  const std::string& purpose) {
  std::string today = call.Today();
  std::vector<std::pair<std::string, std::string>> dated;  // (date assigned, line)
  for (const std::string& ien : call.Indexed("404.42", "B", patient)) {
    dd::RecordView a = call.Record("404.42", ien);
    std::string assigned = a.Internal(".02"), discharged = a.Internal(".09");
    if (!InPeriod(period, assigned, discharged, today)) continue;
    std::string team = a.Internal(".03");
    dd::RecordView t = call.Record("404.51", team);
    // Field .03 is the team in 404.42 but the purpose in 404.51, so each read must stay on its own
    // view.
    std::string team_purpose = t.Internal(".03");
    if (!purpose.empty() && team_purpose != purpose) continue;
    dated.emplace_back(
        assigned, Join({team, t.Internal(".01"), ien, assigned, discharged, team_purpose,
                        NameOf(call, "403.47", team_purpose), a.Internal(".08") == "1" ? "1" : "0",
                        t.Internal(".05"), a.Internal(".1")},
                       "^"));
  }
  // Stable, so assignments of the same date keep the order of the index.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& x, const auto& y) { return Earlier(x.first, y.first); });
  std::vector<std::string> out;
  for (auto& [date, line] : dated) out.push_back(std::move(line));
  return out;
}

std::vector<std::string> PositionAssignmentList(AppCall& call, const std::string& patient,
                                                const std::string& team_assignment,
                                                const Period& period) {
  std::vector<std::string> out;
  dd::RecordView team_asgn = call.Record("404.42", team_assignment);
  // Patient and team assignment must agree; a mismatch gives an empty list, not an error.
  if (patient.empty() || !team_asgn.Exists() || team_asgn.Internal(".01") != patient) return out;
  std::string today = call.Today();
  for (const std::string& ien : call.Indexed("404.43", "B", team_assignment)) {
    dd::RecordView a = call.Record("404.43", ien);
    std::string assigned = a.Internal(".03"), unassigned = a.Internal(".04");
    if (!InPeriod(period, assigned, unassigned, today)) continue;
    std::string position = a.Internal(".02");
    dd::RecordView p = call.Record("404.57", position);
    std::string role = p.Internal(".03");
    std::string preceptor = p.Internal("305");
    std::string preceptor_name = StaffName(call, preceptor);
    // The preceptor position's own name stands in when it has no staff name; without a preceptor
    // position NameOf gives "".
    if (preceptor_name.empty()) preceptor_name = NameOf(call, "404.57", preceptor);
    out.push_back(
        Join({position, ien, team_assignment, p.Internal(".01"), role, NameOf(call, "403.46", role),
              p.Internal("301"), p.Internal("304"), preceptor, preceptor_name,
              a.Internal(".05") == "1" ? "1" : "0", assigned, unassigned},
             "^"));
  }
  return out;
}

std::vector<std::string> ActivePositionAssignments(AppCall& call, const std::string& patient,
                                                   const std::string& team, const Period& period) {
  std::vector<std::string> out;
  std::string today = call.Today();
  for (const std::string& team_asgn : call.Indexed("404.42", "B", patient)) {
    // Only the team is compared here. The period is tested on the position assignment below, not
    // on the team assignment that holds it.
    if (call.Record("404.42", team_asgn).Internal(".03") != team) continue;
    for (const std::string& ien : call.Indexed("404.43", "B", team_asgn)) {
      dd::RecordView a = call.Record("404.43", ien);
      std::string assigned = a.Internal(".03");
      if (!InPeriod(period, assigned, a.Internal(".04"), today)) continue;
      std::string position = a.Internal(".02");
      dd::RecordView p = call.Record("404.57", position);
      out.push_back(Join({ien, p.Internal(".01"), position, assigned, p.Internal("304"),
                          NameOf(call, "403.46", p.Internal(".03")),
                          a.Internal(".05") == "1" ? "1" : "0", team_asgn},
                         "^"));
    }
  }
  return out;
}

std::string PositionHolder(AppCall& call, const std::string& position, const std::string& date) {
  dd::RecordView p = call.Record("404.57", position);
  if (!p.Exists()) return "0";
  auto staff = ActiveLine(call, "404.52", position, date);
  auto preceptor = ActiveLine(call, "404.53", position, date);
  // Either history alone is enough for an answer.
  if (!staff && !preceptor) return "0";
  std::string person, link_position;
  if (staff) person = call.Record("404.52", staff->ien).Internal(".03");
  if (preceptor) link_position = call.Record("404.53", preceptor->ien).Internal(".06");
  std::string team = p.Internal(".02"), role = p.Internal(".03");
  // The answer has 14 pieces in each case: with only a preceptor the first four are empty, with
  // only a staff member the last four.
  return Join(
      {person, NameOf(call, "200", person), staff ? staff->ien : "", staff ? staff->date : "",
       position, p.Internal(".01"), team, NameOf(call, "404.51", team), role,
       NameOf(call, "403.46", role), preceptor ? preceptor->ien : "", link_position,
       NameOf(call, "404.57", link_position), preceptor ? preceptor->date : ""},
      "^");
}

}  // namespace zepa::rpc
