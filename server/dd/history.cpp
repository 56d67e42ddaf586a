/*
 * Answers what status an owner had on a day, and since when, from its dated history entries.
 * HistoryOf picks the field numbers for a file, HistoryLines loads the owner's entries through
 * ADATE, and LineOn or CurrentPeriod picks among them. Both rely on the lines being in ascending
 * date order, so a list built elsewhere must be sorted first. Nothing is kept between calls.
 */
#include "server/dd/history.h"

#include <array>

#include "common/dd_numbers.h"
#include "server/dd/index_scan.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

constexpr std::array<HistoryLayout, 4> kLayouts = {{
    {dd_numbers::team_history::kFile, dd_numbers::status_history::kOwner,
     dd_numbers::status_history::kEffectiveDate, dd_numbers::status_history::kStatus},
    {dd_numbers::position_history::kFile, dd_numbers::status_history::kOwner,
     dd_numbers::status_history::kEffectiveDate, dd_numbers::status_history::kStatus},
    {dd_numbers::position_assignment_history::kFile,
     dd_numbers::position_assignment_history::kPosition,
     dd_numbers::position_assignment_history::kEffectiveDate,
     dd_numbers::position_assignment_history::kStatus},
    {dd_numbers::preceptor_assignment_history::kFile,
     dd_numbers::preceptor_assignment_history::kPreceptedPosition,
     dd_numbers::preceptor_assignment_history::kEffectiveDate,
     dd_numbers::preceptor_assignment_history::kStatus},
}};

// Compares as numbers, so a time counts: 3010131.1345 is after 3010131, and an entry with that
// time is not yet in force for the bare date.
bool NotAfter(std::string_view a, std::string_view b) {
  return store::NumericValue(a) <= store::NumericValue(b);
}

}  // namespace

// The result points into the constant table, so it stays valid and must not be freed.
const HistoryLayout* HistoryOf(std::string_view file) {
  for (const HistoryLayout& l : kLayouts)
    if (l.file == file) return &l;
  return nullptr;
}

// The record "any" only lends its dictionary and globals; which entry it views does not matter.
std::vector<HistoryLine> HistoryLines(const RecordView& any, const HistoryLayout& layout,
                                      std::string_view owner) {
  std::vector<HistoryLine> lines;
  if (owner.empty()) return lines;
  store::GlobalRef root = TopLevelRoot(any.dictionary(), layout.file);
  IndexScan dates(any.globals(), root.Child("ADATE").Child(std::string(owner)), false);
  dates.All(std::nullopt, [&](const std::string& date) {
    dates.Entries(date, std::nullopt, [&](const std::string& ien) {
      // The status is not in the index, so it is read from the entry itself. Returning true here
      // and in the outer visit keeps the walk going to the last entry.
      lines.push_back({ien, date, any.Other(layout.file, ien).Internal(layout.status)});
      return true;
    });
    return true;
  });
  return lines;
}

std::optional<HistoryLine> LineOn(const std::vector<HistoryLine>& lines, std::string_view date) {
  std::optional<HistoryLine> in_force;
  // Overwriting on each match leaves the last one standing, which is the later entry when two
  // share a date.
  for (const HistoryLine& l : lines)
    if (NotAfter(l.date, date)) in_force = l;
  return in_force;
}

bool ActiveOn(const RecordView& any, const HistoryLayout& layout, std::string_view owner,
              std::string_view date) {
  auto line = LineOn(HistoryLines(any, layout, owner), date);
  return line && line->status == "1";
}

Period CurrentPeriod(const std::vector<HistoryLine>& lines, std::string_view today) {
  Period out;
  size_t now = lines.size();  // index of the entry in force, or size() for none
  // With entries 3000101 active and 3000601 inactive and today 3000301, the entry in force is
  // index 0, and the period is 3000101 to 3000601.
  for (size_t i = 0; i < lines.size(); ++i)
    if (NotAfter(lines[i].date, today)) now = i;
  if (now == lines.size()) {
    // Every entry is still to come, so the first active one is given, without an end date.
    for (const HistoryLine& l : lines)
      if (l.status == "1") return {l.date, ""};
    return out;
  }
  if (lines[now].status == "1") {
    out.activated = lines[now].date;
    for (size_t i = now + 1; i < lines.size(); ++i)
      if (lines[i].status != "1") return {out.activated, lines[i].date};
    return out;
  }
  out.inactivated = lines[now].date;
  // The test comes before the decrement, so the walk starts at now - 1 and ends after index 0
  // without wrapping the unsigned index.
  for (size_t i = now; i-- > 0;)
    if (lines[i].status == "1") return {lines[i].date, out.inactivated};
  return out;
}

std::string ActiveValueOn(const RecordView& any, const HistoryLayout& layout,
                          std::string_view owner, std::string_view date, std::string_view field) {
  auto line = LineOn(HistoryLines(any, layout, owner), date);
  if (!line || line->status != "1") return "";
  return any.Other(layout.file, line->ien).Internal(field);
}

// The empty test comes first, so a blank date never counts as reached.
bool Reached(std::string_view date, std::string_view today) {
  return !date.empty() && NotAfter(date, today);
}

}  // namespace zepa::dd
