/*
 * Works out the computed fields from other files each time they are read. The patient counts walk
 * two-level indexes through ForEachUnder, while status, dates, staff and preceptor come from the
 * history files. Apart from PatientShortId, the results depend on the view's own today, so the
 * same entry can read differently on another day.
 */
#include "server/dd/computed.h"

#include <cctype>
#include <functional>

#include "server/dd/history.h"
#include "server/dd/index_scan.h"

namespace zepa::dd::computed {
namespace {

// Used unchecked, so `file` must be one of the status history files.
const HistoryLayout& Layout(std::string_view file) {
  return *HistoryOf(file);
}

// Walks root(xref, value, *, ien): the entries of a two-field index under its first value.
void ForEachUnder(const RecordView& view, std::string_view file, std::string_view xref,
                  const std::string& value, const std::function<bool(const std::string&)>& f) {
  store::GlobalRef first =
      TopLevelRoot(view.dictionary(), file).Child(std::string(xref)).Child(value);
  IndexScan seconds(view.globals(), first, false);
  seconds.All(std::nullopt, [&](const std::string& second) {
    // Carries f's answer out of the inner scan, so that false ends both loops and not just the
    // entries under the current second value.
    bool go = true;
    seconds.Entries(second, std::nullopt, [&](const std::string& ien) { return go = f(ien); });
    return go;
  });
}

// The position assignments (404.43) of a position that are not unassigned today; with
// `started`, only those whose assigned date has come.
int PositionAssignments(const RecordView& position, bool started) {
  int count = 0;
  std::string today = position.TodayInternal();
  ForEachUnder(position, "404.43", "APTPA", position.ien(), [&](const std::string& ien) {
    RecordView a = position.Other("404.43", ien);
    // An assignment that starts tomorrow counts for PositionPatientCount but not yet for
    // PositionActivePatients, which passes `started`.
    if (!Reached(a.Internal(".04"), today) && (!started || Reached(a.Internal(".03"), today)))
      ++count;
    return true;
  });
  return count;
}

std::vector<HistoryLine> Lines(const RecordView& owner, std::string_view file) {
  return HistoryLines(owner, Layout(file), owner.ien());
}

}  // namespace

std::string PatientShortId(const RecordView& patient) {
  std::string name = patient.Internal(".01"), ssn = patient.Internal(".09");
  // Without the length test, size() - 4 would wrap round for a shorter number and substr would
  // throw.
  if (name.empty() || ssn.size() < 4) return "";
  // "FAMILY,GIVEN" with a number ending in 6789 gives "F6789". The cast to unsigned char is needed
  // because toupper is undefined for negative values.
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))) +
         ssn.substr(ssn.size() - 4);
}

std::string TeamPatientCount(const RecordView& team) {
  int count = 0;
  std::string today = team.TodayInternal();
  ForEachUnder(team, "404.42", "ATMPT", team.ien(), [&](const std::string& ien) {
    // A discharge date still to come leaves the patient in the count.
    if (!Reached(team.Other("404.42", ien).Internal(".09"), today)) ++count;
    return true;
  });
  return std::to_string(count);
}

std::string TeamStatus(const RecordView& team) {
  return ActiveOn(team, Layout("404.58"), team.ien(), team.TodayInternal()) ? "1" : "0";
}

std::string TeamActivationDate(const RecordView& team) {
  return CurrentPeriod(Lines(team, "404.58"), team.TodayInternal()).activated;
}

std::string TeamInactivationDate(const RecordView& team) {
  return CurrentPeriod(Lines(team, "404.58"), team.TodayInternal()).inactivated;
}

std::string PositionActivePatients(const RecordView& position) {
  return std::to_string(PositionAssignments(position, true));
}

std::string PositionPatientCount(const RecordView& position) {
  return std::to_string(PositionAssignments(position, false));
}

std::string PositionStatus(const RecordView& position) {
  return ActiveOn(position, Layout("404.59"), position.ien(), position.TodayInternal()) ? "1" : "0";
}

std::string PositionStaffMember(const RecordView& position) {
  return ActiveValueOn(position, Layout("404.52"), position.ien(), position.TodayInternal(), ".03");
}

std::string PositionStaffName(const RecordView& position) {
  std::string staff = PositionStaffMember(position);
  // With nobody in the position today there is no entry of file 200 to look up.
  if (staff.empty()) return "";
  RecordView person = position.Other("200", staff);
  return person.External(*person.file().FindField(".01"));
}

std::string PositionActivationDate(const RecordView& position) {
  return CurrentPeriod(Lines(position, "404.59"), position.TodayInternal()).activated;
}

std::string PositionInactivationDate(const RecordView& position) {
  return CurrentPeriod(Lines(position, "404.59"), position.TodayInternal()).inactivated;
}

std::string PositionPreceptor(const RecordView& position) {
  return ActiveValueOn(position, Layout("404.53"), position.ien(), position.TodayInternal(), ".06");
}

// Counts assignments that have not started yet as well, so a position with only a future patient
// already answers "NO".
std::string PositionFreeOfPatients(const RecordView& position) {
  return PositionAssignments(position, false) ? "NO" : "YES";
}

// The "APR" index leads to the links that name this position as preceptor, whether or not they
// still apply. Each one is therefore tested by asking for the precepted position's preceptor
// today: a link since replaced by another preceptor does not count.
std::string PositionPreceptsNobody(const RecordView& position) {
  IndexScan links(position.globals(), TopLevelRoot(position.dictionary(), "404.53").Child("APR"),
                  false);
  bool precepts = false;
  links.Entries(position.ien(), std::nullopt, [&](const std::string& ien) {
    std::string precepted = position.Other("404.53", ien).Internal(".01");
    precepts = PositionPreceptor(position.Other("404.57", precepted)) == position.ien();
    // Ends the scan at the first position still precepted; going on would let a later link reset
    // `precepts`.
    return !precepts;
  });
  return precepts ? "NO" : "YES";
}

}  // namespace zepa::dd::computed
