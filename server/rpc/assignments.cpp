/*
 * Builds the "^"-joined lines for a patient's assignments and for the holder of a position. The
 * lists follow "B" indexes, from a patient to team assignments and from a team assignment to
 * position assignments, keep what InPeriod accepts and turn entry numbers into names with NameOf.
 * PositionHolder works from two dated histories through ActiveLine instead, so it can answer for a
 * given date where the lists show the current staff. Nothing is filed here; the functions only
 * read, through the AppCall they are given.
 */
#include "server/rpc/assignments.h"

#include <algorithm>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/history.h"
#include "server/rpc/date_text.h"

namespace zepa::rpc {
namespace {

// Whether an assignment from `from` to `to` (empty: open) belongs in the list.
bool InPeriod(const Period& p, const std::string& from, const std::string& to,
              const std::string& today) {
  // Without dates only the discharge counts: an assignment with a later discharge, or one that has
  // yet to begin, is still listed.
  if (p.begin.empty() && p.end.empty()) return !dd::Reached(to, today);
  // Both ends of the period belong to it. For the 10th to the 20th, an assignment that begins on
  // the 20th or ends on the 10th is kept, while one that ended on the 9th is not. An empty bound
  // leaves its side open, as an empty `to` does for the assignment.
  bool starts_by_end = p.end.empty() || !Earlier(p.end, from);
  bool lasts_to_begin = to.empty() || p.begin.empty() || !Earlier(to, p.begin);
  return starts_by_end && lasts_to_begin;
}

// Callers pass entry numbers straight from a record, so an unset one arrives empty and gives an
// empty name without a lookup. The same field number is read in whichever file is named.
std::string NameOf(AppCall& call, const char* file, const std::string& ien) {
  if (ien.empty()) return "";
  return call.Record(file, ien).Internal(dd_numbers::kNameField);
}

// The entry of a history in force on `date` when it is active, or nothing.
std::optional<dd::HistoryLine> ActiveLine(AppCall& call, const char* file, const std::string& owner,
                                          const std::string& date) {
  dd::RecordView any = call.Record(dd_numbers::team_position::kFile, owner);
  auto line = dd::LineOn(dd::HistoryLines(any, *dd::HistoryOf(file), owner), date);
  // The status is tested after the line for the date is chosen, so an inactive line ends the
  // active one before it. With active from March 1 and inactive from June 1, May 15 finds the
  // March line and June 15 finds nothing.
  if (!line || line->status != "1") return std::nullopt;
  return line;
}

// Who holds `position` today, by name.
std::string StaffName(AppCall& call, const std::string& position) {
  return call.Record(dd_numbers::team_position::kFile, position)
      .Internal(dd_numbers::team_position::kCurrentStaffName);
}

}  // namespace

std::vector<std::string> TeamList(AppCall& call, const std::string& patient, const Period& period,
                                  const std::string& purpose) {
  std::string today = call.Today();
  std::vector<std::pair<std::string, std::string>> dated;  // (date assigned, line)
  for (const std::string& ien : call.Indexed(dd_numbers::team_assignment::kFile, "B", patient)) {
    dd::RecordView a = call.Record(dd_numbers::team_assignment::kFile, ien);
    std::string assigned = a.Internal(dd_numbers::team_assignment::kDateAssigned),
                discharged = a.Internal(dd_numbers::team_assignment::kDateDischarged);
    if (!InPeriod(period, assigned, discharged, today)) continue;
    std::string team = a.Internal(dd_numbers::team_assignment::kTeam);
    dd::RecordView t = call.Record(dd_numbers::team::kFile, team);
    std::string team_purpose = t.Internal(dd_numbers::team::kPurpose);
    if (!purpose.empty() && team_purpose != purpose) continue;
    // The date is kept beside the finished line so that the sort need not take it apart again. The
    // assignment type is reduced to "1" or "0", while the two pieces after it pass on the stored
    // values.
    dated.emplace_back(
        assigned,
        Join({team, t.Internal(dd_numbers::team::kName), ien, assigned, discharged, team_purpose,
              NameOf(call, dd_numbers::team_purpose::kFile, team_purpose),
              a.Internal(dd_numbers::team_assignment::kTeamAssignmentType) == "1" ? "1" : "0",
              t.Internal(dd_numbers::team::kPrimaryCareTeam),
              a.Internal(dd_numbers::team_assignment::kRestrictConsults)},
             "^"));
  }
  // Stable, so that assignments made on the same date stay in the order of the index.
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
  dd::RecordView team_asgn = call.Record(dd_numbers::team_assignment::kFile, team_assignment);
  // An empty patient is refused first, since it would otherwise equal the patient field of an
  // entry where that field is empty. A team assignment of another patient gives an empty list, not
  // an error.
  if (patient.empty() || !team_asgn.Exists() ||
      team_asgn.Internal(dd_numbers::team_assignment::kPatient) != patient)
    return out;
  std::string today = call.Today();
  for (const std::string& ien :
       call.Indexed(dd_numbers::position_assignment::kFile, "B", team_assignment)) {
    dd::RecordView a = call.Record(dd_numbers::position_assignment::kFile, ien);
    std::string assigned = a.Internal(dd_numbers::position_assignment::kPositionAssignedDate),
                unassigned = a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate);
    if (!InPeriod(period, assigned, unassigned, today)) continue;
    std::string position = a.Internal(dd_numbers::position_assignment::kTeamPosition);
    dd::RecordView p = call.Record(dd_numbers::team_position::kFile, position);
    std::string role = p.Internal(dd_numbers::team_position::kStandardRole);
    std::string preceptor = p.Internal(dd_numbers::team_position::kCurrentPreceptor);
    std::string preceptor_name = StaffName(call, preceptor);
    // Nobody holds the preceptor position, so its own name stands in; with no preceptor position
    // at all, NameOf leaves the piece empty.
    if (preceptor_name.empty())
      preceptor_name = NameOf(call, dd_numbers::team_position::kFile, preceptor);
    out.push_back(
        Join({position, ien, team_assignment, p.Internal(dd_numbers::team_position::kPosition),
              role, NameOf(call, dd_numbers::standard_position::kFile, role),
              p.Internal(dd_numbers::team_position::kCurrentStaffMember),
              p.Internal(dd_numbers::team_position::kCurrentStaffName), preceptor, preceptor_name,
              a.Internal(dd_numbers::position_assignment::kPrimaryCareRole) == "1" ? "1" : "0",
              assigned, unassigned},
             "^"));
  }
  return out;
}

std::vector<std::string> ActivePositionAssignments(AppCall& call, const std::string& patient,
                                                   const std::string& team, const Period& period) {
  std::vector<std::string> out;
  std::string today = call.Today();
  // The loop goes on after a match, because a patient discharged from a team and assigned to it
  // again has two team assignments there. The period is tested on the position assignments alone,
  // and the lines keep the order of the indexes, not of the dates.
  for (const std::string& team_asgn :
       call.Indexed(dd_numbers::team_assignment::kFile, "B", patient)) {
    if (call.Record(dd_numbers::team_assignment::kFile, team_asgn)
            .Internal(dd_numbers::team_assignment::kTeam) != team)
      continue;
    for (const std::string& ien :
         call.Indexed(dd_numbers::position_assignment::kFile, "B", team_asgn)) {
      dd::RecordView a = call.Record(dd_numbers::position_assignment::kFile, ien);
      std::string assigned = a.Internal(dd_numbers::position_assignment::kPositionAssignedDate);
      if (!InPeriod(period, assigned,
                    a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate), today))
        continue;
      std::string position = a.Internal(dd_numbers::position_assignment::kTeamPosition);
      dd::RecordView p = call.Record(dd_numbers::team_position::kFile, position);
      out.push_back(
          Join({ien, p.Internal(dd_numbers::team_position::kPosition), position, assigned,
                p.Internal(dd_numbers::team_position::kCurrentStaffName),
                NameOf(call, dd_numbers::standard_position::kFile,
                       p.Internal(dd_numbers::team_position::kStandardRole)),
                a.Internal(dd_numbers::position_assignment::kPrimaryCareRole) == "1" ? "1" : "0",
                team_asgn},
               "^"));
    }
  }
  return out;
}

std::string PositionHolder(AppCall& call, const std::string& position, const std::string& date) {
  dd::RecordView p = call.Record(dd_numbers::team_position::kFile, position);
  // An unknown position gets the same "0" as one that nobody holds, so the caller cannot tell the
  // two apart.
  if (!p.Exists()) return "0";
  auto staff = ActiveLine(call, dd_numbers::position_assignment_history::kFile, position, date);
  auto preceptor =
      ActiveLine(call, dd_numbers::preceptor_assignment_history::kFile, position, date);
  // Either one is enough for a full line. With a preceptor alone, the first four pieces are empty
  // and the last four are filled.
  if (!staff && !preceptor) return "0";
  std::string person, link_position;
  // The person comes from the history entry found for `date`; the position's current staff fields
  // would name today's holder even when the date is long past.
  if (staff)
    person = call.Record(dd_numbers::position_assignment_history::kFile, staff->ien)
                 .Internal(dd_numbers::position_assignment_history::kStaffMember);
  if (preceptor)
    link_position = call.Record(dd_numbers::preceptor_assignment_history::kFile, preceptor->ien)
                        .Internal(dd_numbers::preceptor_assignment_history::kPreceptorPosition);
  // Unlike the two holders, the team, the role and the names are read from the records as of
  // today, whatever `date` is.
  std::string team = p.Internal(dd_numbers::team_position::kTeam),
              role = p.Internal(dd_numbers::team_position::kStandardRole);
  return Join(
      {person, NameOf(call, dd_numbers::new_person::kFile, person), staff ? staff->ien : "",
       staff ? staff->date : "", position, p.Internal(dd_numbers::team_position::kPosition), team,
       NameOf(call, dd_numbers::team::kFile, team), role,
       NameOf(call, dd_numbers::standard_position::kFile, role), preceptor ? preceptor->ien : "",
       link_position, NameOf(call, dd_numbers::team_position::kFile, link_position),
       preceptor ? preceptor->date : ""},
      "^");
}

}  // namespace zepa::rpc
