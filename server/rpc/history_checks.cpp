/*
 * Decides whether a dated status entry may be added, moved, given a status, ended or deleted,
 * judging by the owner's history as read when the checker was built. The constructor picks the row
 * of kNouns for the file and loads the lines once; if it cannot, it leaves a problem text that
 * every check returns first. The checks take lines_ to run from earliest to latest and compare the
 * date with its neighbours or with the line in force. Those that would make the owner active also
 * ask ParentActive about the history one level up.
 */
#include "server/rpc/history_checks.h"

#include <array>

#include "common/dd_numbers.h"
#include "server/dd/fm_date.h"
#include "server/dd/iens.h"
#include "server/rpc/date_text.h"

namespace zepa::rpc {

// What the messages call the owner's state in one history file, and which history must be
// active for the owner to become active.
struct HistoryCheck::Noun {
  std::string_view file;
  std::string_view owner_file;
  std::string_view owner_word;      // "team"
  std::string_view now_active;      // "... on " + date
  std::string_view now_inactive;    // "... on " + date
  std::string_view parent_history;  // "" for none
  std::string_view parent_field;    // the owner's field pointing to the parent
  std::string_view parent_inactive;
};

namespace {

// A parent_history with an empty parent_field means that the parent history is the same owner's:
// staff and preceptor entries depend on the position's own status. The position row names the
// field that leads to its team, and the team row has nothing above it.
constexpr std::array<HistoryCheck::Noun, 4> kNouns = {{
    {dd_numbers::team_history::kFile, dd_numbers::team::kFile, "team",
     "The team is already active on ", "The team is not active on ", "", "", ""},
    {dd_numbers::position_history::kFile, dd_numbers::team_position::kFile, "position",
     "The position is already active on ", "The position is not active on ",
     dd_numbers::team_history::kFile, dd_numbers::team_position::kTeam,
     "The team is not active on "},
    {dd_numbers::position_assignment_history::kFile, dd_numbers::team_position::kFile, "position",
     "A staff member already holds the position on ", "No staff member holds the position on ",
     dd_numbers::position_history::kFile, "", "The position is not active on "},
    {dd_numbers::preceptor_assignment_history::kFile, dd_numbers::team_position::kFile, "position",
     "The position already has a preceptor on ", "The position has no preceptor on ",
     dd_numbers::position_history::kFile, "", "The position is not active on "},
}};

}  // namespace

HistoryCheck::HistoryCheck(AppCall& call, const std::string& file, const std::string& owner)
    : call_(call), owner_(owner) {
  for (const Noun& n : kNouns)
    if (n.file == file) noun_ = &n;
  layout_ = dd::HistoryOf(file);
  // noun_ may still be null after this return, so a check must test problem_ before it touches
  // noun_.
  if (!noun_ || !layout_) {
    problem_ = "File " + file + " holds no status history.";
    return;
  }
  // An owner not filed yet ("+1") has no history and nothing to be checked against.
  if (dd::IsPlaceholder(owner)) {
    // lines_ stays empty: NewEntry then accepts any valid date, Status accepts only "1", and the
    // checks that need an existing entry refuse.
    new_owner_ = true;
    return;
  }
  dd::RecordView record = call_.Record(noun_->owner_file, owner);
  if (!record.Exists()) {
    problem_ = "There is no " + std::string(noun_->owner_word) + " number " + owner + ".";
    return;
  }
  lines_ = dd::HistoryLines(record, *layout_, owner);
}

// An empty result means that the check may go on. Delete takes no date and so tests problem_
// itself.
std::optional<CheckResult> HistoryCheck::Unusable(const std::string& date) const {
  if (!problem_.empty()) return Refuse(problem_);
  if (!dd::ParseInternalDate(date)) return Refuse("\"" + date + "\" is not a valid date.");
  return std::nullopt;
}

// For a position entry of position 12 in team 3, the owner's team field gives 3 and the team
// history of 3 is asked. For a staff entry the field name is empty, so the position history of 12
// itself is asked.
CheckResult HistoryCheck::ParentActive(const std::string& date) const {
  if (noun_->parent_history.empty() || new_owner_) return {};
  dd::RecordView owner = call_.Record(noun_->owner_file, owner_);
  std::string parent = noun_->parent_field.empty() ? owner_ : owner.Internal(noun_->parent_field);
  if (dd::ActiveOn(owner, *dd::HistoryOf(noun_->parent_history), parent, date)) return {};
  return Refuse(std::string(noun_->parent_inactive) + DateText(date) + ".");
}

size_t HistoryCheck::Find(const std::string& entry) const {
  size_t i = 0;
  while (i < lines_.size() && lines_[i].ien != entry) ++i;
  return i;
}

CheckResult HistoryCheck::NewEntry(const std::string& date) {
  if (auto bad = Unusable(date)) return *bad;
  if (!lines_.empty() && Earlier(date, lines_.back().date))
    return Refuse("The date cannot be earlier than " + DateText(lines_.back().date) +
                  ", the date of the latest status entry.");
  // The caller gives no status, so it is inferred from alternation: an entry that follows nothing
  // or an inactive line must be an activation, and only that needs an active parent.
  bool activates = lines_.empty() || lines_.back().status != "1";
  return activates ? ParentActive(date) : CheckResult{};
}

CheckResult HistoryCheck::ChangeDate(const std::string& entry, const std::string& date) {
  if (auto bad = Unusable(date)) return *bad;
  size_t i = Find(entry);
  if (i == lines_.size())
    return Refuse("Status entry " + entry + " is not one of this " +
                  std::string(noun_->owner_word) + "'s.");
  // With entries on 3240101, 3240201 and 3240301, the middle one may move only between the outer
  // two. The first has no lower limit and the last no upper one.
  if (i > 0 && Earlier(date, lines_[i - 1].date))
    return Refuse("The date cannot be earlier than " + DateText(lines_[i - 1].date) +
                  ", the date of the status entry before it.");
  if (i + 1 < lines_.size() && Earlier(lines_[i + 1].date, date))
    return Refuse("The date cannot be later than " + DateText(lines_[i + 1].date) +
                  ", the date of the status entry after it.");
  // Moving an active entry moves the start of the active period, so the parent must be active on
  // the new date.
  return lines_[i].status == "1" ? ParentActive(date) : CheckResult{};
}

CheckResult HistoryCheck::Status(const std::string& status, const std::string& date) {
  if (auto bad = Unusable(date)) return *bad;
  if (status != "0" && status != "1")
    return Refuse("The status must be 1 (ACTIVE) or 0 (INACTIVE), not \"" + status + "\".");
  // The status is judged against the line in force on the date, not the latest line: with ACTIVE
  // from 3240101 and INACTIVE from 3240301, "1" on 3240201 is refused as already active. Date
  // order is left to NewEntry and ChangeDate.
  auto in_force = dd::LineOn(lines_, date);
  if (!in_force && status == "0") return Refuse("The first status entry must be ACTIVE.");
  if (in_force && in_force->status == status)
    return Refuse(std::string(status == "1" ? noun_->now_active : noun_->now_inactive) +
                  DateText(date) + ".");
  return status == "1" ? ParentActive(date) : CheckResult{};
}

CheckResult HistoryCheck::Inactivate(const std::string& date) {
  if (auto bad = Unusable(date)) return *bad;
  auto in_force = dd::LineOn(lines_, date);
  // A date before the first entry has no line in force and is refused like an inactive one.
  if (!in_force || in_force->status != "1")
    return Refuse(std::string(noun_->now_inactive) + DateText(date) + ".");
  return {};
}

CheckResult HistoryCheck::Delete(const std::string& entry) {
  if (!problem_.empty()) return Refuse(problem_);
  size_t i = Find(entry);
  if (i == lines_.size())
    return Refuse("Status entry " + entry + " is not one of this " +
                  std::string(noun_->owner_word) + "'s.");
  // Taking out the middle of ACTIVE, INACTIVE, ACTIVE would leave two equal statuses side by side.
  if (i + 1 != lines_.size()) return Refuse("Only the latest status entry can be deleted.");
  return {};
}

}  // namespace zepa::rpc
