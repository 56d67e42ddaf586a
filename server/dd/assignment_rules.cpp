/*
 * Checks one assignment entry after it has been written and returns the refusals as a list,
 * changing nothing itself. AssignmentProblems picks the checks by file number; they read the
 * written entry, find related entries through the "B" indexes and ask the status histories,
 * through the memo when there is one. Because the entry is already filed, it turns up in its own
 * patient's index, so the searches for a second assignment either skip it or allow for one match.
 */
#include "server/dd/assignment_rules.h"

#include <algorithm>
#include <functional>

#include "server/dd/history.h"
#include "server/dd/index_scan.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

namespace texts = assignment_texts;

// The entries filed under `value` in the file's "B" index.
void EachIndexed(const RecordView& view, std::string_view file, const std::string& value,
                 const std::function<void(const std::string&)>& f) {
  // An empty value names no entry, so nothing is visited. The scan goes on whatever f does: a
  // return inside a callback only moves to the next entry.
  if (value.empty()) return;
  IndexScan scan(view.globals(), TopLevelRoot(view.dictionary(), file).Child("B"), false);
  scan.Entries(value, std::nullopt, [&](const std::string& ien) {
    f(ien);
    return true;
  });
}

// Internal date `a` lies before `b`; an empty date lies before nothing.
bool Before(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && store::NumericValue(a) < store::NumericValue(b);
}

// Two assignments from `from` up to the day before `to` (empty: open) share a day.
bool Overlap(const std::string& from_a, const std::string& to_a, const std::string& from_b,
             const std::string& to_b) {
  // The end day itself is free: with A from 3240101 to 3240110 and B from 3240110 and open, A
  // starts in time but B does not, so they do not overlap.
  bool a_starts_in_time = to_b.empty() || Before(from_a, to_b);
  bool b_starts_in_time = to_a.empty() || Before(from_b, to_a);
  return a_starts_in_time && b_starts_in_time;
}

// The start date is not looked at, so an assignment that begins later than today already counts as
// current. The same holds for positions below.
bool CurrentPrimaryCareTeam(const RecordView& a, const std::string& today) {
  return a.Exists() && a.Internal(".08") == "1" && !Reached(a.Internal(".09"), today);
}

bool CurrentPrimaryCarePosition(const RecordView& a, const std::string& today) {
  return a.Exists() && a.Internal(".05") == "1" && !Reached(a.Internal(".04"), today);
}

// The number of the patient's current primary-care position assignments.
int PrimaryCarePositions(const RecordView& any, const std::string& patient,
                         const std::string& today) {
  // The patient is reached only through the team assignment, so the walk goes from the patient to
  // each 404.42 entry and from there to the 404.43 entries filed under it.
  int count = 0;
  EachIndexed(any, "404.42", patient, [&](const std::string& team_asgn) {
    EachIndexed(any, "404.43", team_asgn, [&](const std::string& ien) {
      if (CurrentPrimaryCarePosition(any.Other("404.43", ien), today)) ++count;
    });
  });
  return count;
}

bool Active(const RecordView& any, std::string_view history, const std::string& owner,
            const std::string& date, ActivityMemo* memo) {
  // The result of HistoryOf is used unchecked, so `history` must be a status history file. The
  // memo's key includes that file, which keeps team 12 and position 12 apart on the same date.
  auto ask = [&] { return ActiveOn(any, *HistoryOf(history), owner, date); };
  return memo ? memo->Active(history, owner, date, ask) : ask();
}

DdError Problem(const RecordView& written, std::string_view field, std::string_view text) {
  // The field must exist in the written entry's file, as its name is read without a check. The
  // error quotes the value now in the entry.
  const Field* f = written.file().FindField(field);
  return errors::InvalidValue(written.file().number, written.ien() + ",", field, f->name,
                              written.Internal(field), text);
}

void TeamAssignmentProblems(const RecordView& a, const EntryChange& change,
                            const std::string& today, ActivityMemo* memo,
                            std::vector<DdError>& out) {
  const std::string patient = a.Internal(".01"), team = a.Internal(".03");
  const std::string assigned = a.Internal(".02"), discharged = a.Internal(".09");
  const bool placed =
      change.is_new || change.Sets(".01") || change.Sets(".02") || change.Sets(".03");
  // The history is asked about the assigned date, not today, and only when the team or that date
  // is new. A filing that merely discharges the patient is therefore not held up by the team's
  // status.
  if ((change.is_new || change.Sets(".02") || change.Sets(".03")) &&
      !TeamActiveOn(a, team, assigned, memo))
    out.push_back(Problem(a, ".03", texts::kTeamInactive));
  if ((change.Sets(".02") || change.Sets(".09")) && Before(discharged, assigned))
    out.push_back(Problem(a, ".09", texts::kDischargedBeforeAssigned));
  // Assignments that have already ended, this one or the others, cannot clash. The remaining ones
  // clash only if they share a day, so a later assignment may begin on the day an earlier one
  // ends.
  if (placed && !Reached(discharged, today)) {
    bool twice = false;
    EachIndexed(a, "404.42", patient, [&](const std::string& ien) {
      if (ien == a.ien()) return;
      RecordView other = a.Other("404.42", ien);
      if (other.Internal(".03") != team || Reached(other.Internal(".09"), today)) return;
      twice = twice || Overlap(assigned, discharged, other.Internal(".02"), other.Internal(".09"));
    });
    if (twice) out.push_back(Problem(a, ".03", texts::kAlreadyOnTeam));
  }
  // Taking the primary-care mark off would strand current primary-care positions filed under this
  // entry. PositionAssignmentProblems guards the same rule from the position's side.
  if (change.Sets(".08") && a.Internal(".08") != "1") {
    bool primary_care_under = false;
    EachIndexed(a, "404.43", a.ien(), [&](const std::string& ien) {
      primary_care_under =
          primary_care_under || CurrentPrimaryCarePosition(a.Other("404.43", ien), today);
    });
    if (primary_care_under) out.push_back(Problem(a, ".08", texts::kPrimaryCarePositionUnderOther));
  }
  // These limits are checked whichever fields changed. The written entry is one of those counted,
  // hence the test for more than one.
  if (CurrentPrimaryCareTeam(a, today)) {
    int count = 0;
    EachIndexed(a, "404.42", patient, [&](const std::string& ien) {
      if (CurrentPrimaryCareTeam(a.Other("404.42", ien), today)) ++count;
    });
    if (count > 1) out.push_back(Problem(a, ".08", texts::kSecondPrimaryCareTeam));
    // A team assignment given to another patient brings its position assignments along, so
    // positions are counted here too.
    if (PrimaryCarePositions(a, patient, today) > 1)
      out.push_back(Problem(a, ".08", texts::kSecondPrimaryCarePosition));
  }
}

void PositionAssignmentProblems(const RecordView& a, const EntryChange& change,
                                const std::string& today, ActivityMemo* memo,
                                std::vector<DdError>& out) {
  RecordView team_asgn = a.Other("404.42", a.Internal(".01"));
  if ((change.is_new || change.Sets(".02") || change.Sets(".03")) &&
      !PositionActiveOn(a, a.Internal(".02"), a.Internal(".03"), memo))
    out.push_back(Problem(a, ".02", texts::kPositionInactive));
  if ((change.Sets(".03") || change.Sets(".04")) && Before(a.Internal(".04"), a.Internal(".03")))
    out.push_back(Problem(a, ".04", texts::kUnassignedBeforeAssigned));
  if (CurrentPrimaryCarePosition(a, today)) {
    // The team assignment's mark is read again only when the position assignment is new, moved or
    // given another role.
    if ((change.is_new || change.Sets(".01") || change.Sets(".05")) &&
        team_asgn.Internal(".08") != "1")
      out.push_back(Problem(a, ".05", texts::kPrimaryCarePositionUnderOther));
    if (PrimaryCarePositions(a, team_asgn.Internal(".01"), today) > 1)
      out.push_back(Problem(a, ".05", texts::kSecondPrimaryCarePosition));
  }
}

}  // namespace

bool TeamActiveOn(const RecordView& any, const std::string& team, const std::string& date,
                  ActivityMemo* memo) {
  return Active(any, "404.58", team, date, memo);
}

bool PositionActiveOn(const RecordView& any, const std::string& position, const std::string& date,
                      ActivityMemo* memo) {
  return Active(any, "404.59", position, date, memo);
}

bool EntryChange::Sets(std::string_view field) const {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

std::vector<DdError> AssignmentProblems(const RecordView& written, const EntryChange& change,
                                        const std::string& today, ActivityMemo* memo) {
  std::vector<DdError> out;
  // An entry that the filing deleted has nothing left to check.
  if (!written.Exists()) return out;
  const std::string& file = written.file().number;
  if (file == "404.42") TeamAssignmentProblems(written, change, today, memo, out);
  if (file == "404.43") PositionAssignmentProblems(written, change, today, memo, out);
  return out;
}

}  // namespace zepa::dd
