// The rules every filing of a patient's team assignments (404.42) and position assignments
// (404.43) keeps, whatever the client sends and whichever procedure files them (the filer, the
// bulk filings):
//   - a new assignment, or one moved to another team, position or date, is to a team
//     (position) that is active on the date assigned;
//   - an assignment does not end before it begins;
//   - a patient is not assigned twice at once to one team;
//   - a position assignment with the primary-care role lies under a primary-care team
//     assignment;
//   - a patient has at most one current primary-care team assignment and at most one current
//     position assignment with the primary-care role.
// Closed and full teams and positions are the user's decision, not a rule.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dd/dd_error.h"
#include "server/dd/record_view.h"

namespace zepa::dd {

// The texts the user reads when a rule refuses a filing.
namespace assignment_texts {
inline constexpr std::string_view kTeamInactive = "The team is not active.";
inline constexpr std::string_view kPositionInactive = "The position is not active.";
inline constexpr std::string_view kDischargedBeforeAssigned =
    "The date discharged may not be before the date assigned.";
inline constexpr std::string_view kUnassignedBeforeAssigned =
    "The date unassigned may not be before the date assigned.";
inline constexpr std::string_view kAlreadyOnTeam = "The patient is already assigned to this team.";
inline constexpr std::string_view kPrimaryCarePositionUnderOther =
    "A primary care position assignment needs a primary care team assignment.";
inline constexpr std::string_view kSecondPrimaryCareTeam =
    "The patient already has a primary care team assignment.";
inline constexpr std::string_view kSecondPrimaryCarePosition =
    "The patient already has a primary care position assignment.";
}  // namespace assignment_texts

// Whether teams and positions are active on a date, as their histories answered. Valid while
// no status history can change: within one write transaction that files only assignments.
class ActivityMemo {
 public:
  // The answer kept for the history file, owner and date, asked of `ask` the first time.
  template <typename Ask>
  bool Active(std::string_view file, const std::string& owner, const std::string& date, Ask ask) {
    std::string key = std::string(file) + '^' + owner + '^' + date;
    auto it = known_.find(key);
    if (it == known_.end()) it = known_.emplace(std::move(key), ask()).first;
    return it->second;
  }
  void Clear() { known_.clear(); }

 private:
  std::map<std::string, bool, std::less<>> known_;
};

// Whether the team (position) is active on internal date `date` by its status history, as a new
// assignment to it must be; `any` is any entry of the store. With a `memo`, a question asked
// before is answered from it.
bool TeamActiveOn(const RecordView& any, const std::string& team, const std::string& date,
                  ActivityMemo* memo = nullptr);
bool PositionActiveOn(const RecordView& any, const std::string& position, const std::string& date,
                      ActivityMemo* memo = nullptr);

// What a filing did to one entry: whether it made it, and the fields it set.
struct EntryChange {
  bool is_new = false;
  std::vector<std::string> fields;
  bool Sets(std::string_view field) const;
};

// The refusals for `written`, an entry of 404.42 or 404.43 as it stands after a filing that
// made the `change`; none for a sound entry (and for entries of other files). `today` is an
// internal date; `memo`, when given, answers whether teams and positions are active.
std::vector<DdError> AssignmentProblems(const RecordView& written, const EntryChange& change,
                                        const std::string& today, ActivityMemo* memo = nullptr);

}  // namespace zepa::dd
