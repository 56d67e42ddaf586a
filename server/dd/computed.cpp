/*
 * Works out field values that are derived on request from other files, each as text for one team,
 * position or patient. Counts walk a two-field index and open each assignment to test its dates;
 * statuses, dates, staff and preceptors come from the status histories. The functions read through
 * the view they are given and take today from it, so an answer can change from one day to the next
 * without any filing.
 */
#include "server/dd/computed.h"

#include <cctype>
#include <functional>

#include "common/dd_numbers.h"
#include "server/dd/history.h"
#include "server/dd/index_scan.h"

namespace zepa::dd::computed {
namespace {

// Pass only files that HistoryOf knows: the result is used without a check.
const HistoryLayout& Layout(std::string_view file) {
  return *HistoryOf(file);
}

// Walks root(xref, value, *, ien): the entries of a two-field index under its first value.
void ForEachUnder(const RecordView& view, std::string_view file, std::string_view xref,
                  const std::string& value, const std::function<bool(const std::string&)>& f) {
  store::GlobalRef first =
      TopLevelRoot(view.dictionary(), file).Child(std::string(xref)).Child(value);
  IndexScan seconds(view.globals(), first, false);
  // A false from f ends both levels: the inner scan stops on it, and `go` carries it out to the
  // outer one.
  seconds.All(std::nullopt, [&](const std::string& second) {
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
  ForEachUnder(
      position, dd_numbers::position_assignment::kFile, "APTPA", position.ien(),
      [&](const std::string& ien) {
        RecordView a = position.Other(dd_numbers::position_assignment::kFile, ien);
        // Take an assignment dated 3240601 with no end, asked on 3240520: it counts when `started`
        // is false and is left out when it is true.
        if (!Reached(a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate), today) &&
            (!started ||
             Reached(a.Internal(dd_numbers::position_assignment::kPositionAssignedDate), today)))
          ++count;
        return true;
      });
  return count;
}

// The owner's own number selects its lines, so the view must be the team or position the history
// belongs to.
std::vector<HistoryLine> Lines(const RecordView& owner, std::string_view file) {
  return HistoryLines(owner, Layout(file), owner.ien());
}

}  // namespace

std::string PatientShortId(const RecordView& patient) {
  std::string name = patient.Internal(dd_numbers::patient::kName),
              ssn = patient.Internal(dd_numbers::patient::kSocialSecurityNumber);
  // With fewer than four characters, size() - 4 would wrap round and substr would throw. A name
  // "DOE,JANE" with a number ending in 6789 gives "D6789".
  if (name.empty() || ssn.size() < 4) return "";
  // toupper is defined only for unsigned char values and EOF, so a negative char has to be cast
  // first.
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))) +
         ssn.substr(ssn.size() - 4);
}

std::string TeamPatientCount(const RecordView& team) {
  int count = 0;
  std::string today = team.TodayInternal();
  // What is counted is assignment entries, not distinct patients, and one that starts after today
  // is included because only the discharge date is tested.
  ForEachUnder(team, dd_numbers::team_assignment::kFile, "ATMPT", team.ien(),
               [&](const std::string& ien) {
                 if (!Reached(team.Other(dd_numbers::team_assignment::kFile, ien)
                                  .Internal(dd_numbers::team_assignment::kDateDischarged),
                              today))
                   ++count;
                 return true;
               });
  return std::to_string(count);
}

std::string TeamStatus(const RecordView& team) {
  return ActiveOn(team, Layout(dd_numbers::team_history::kFile), team.ien(), team.TodayInternal())
             ? "1"
             : "0";
}

std::string TeamActivationDate(const RecordView& team) {
  // The date belongs to the period CurrentPeriod picks for today from the team's history lines;
  // TeamInactivationDate takes the other end of that same period.
  return CurrentPeriod(Lines(team, dd_numbers::team_history::kFile), team.TodayInternal())
      .activated;
}

std::string TeamInactivationDate(const RecordView& team) {
  return CurrentPeriod(Lines(team, dd_numbers::team_history::kFile), team.TodayInternal())
      .inactivated;
}

std::string PositionActivePatients(const RecordView& position) {
  return std::to_string(PositionAssignments(position, true));
}

std::string PositionPatientCount(const RecordView& position) {
  return std::to_string(PositionAssignments(position, false));
}

std::string PositionStatus(const RecordView& position) {
  return ActiveOn(position, Layout(dd_numbers::position_history::kFile), position.ien(),
                  position.TodayInternal())
             ? "1"
             : "0";
}

std::string PositionStaffMember(const RecordView& position) {
  // Returns the staff member's entry number, not a name; it is empty when the history gives none
  // for today.
  return ActiveValueOn(position, Layout(dd_numbers::position_assignment_history::kFile),
                       position.ien(), position.TodayInternal(),
                       dd_numbers::position_assignment_history::kStaffMember);
}

std::string PositionStaffName(const RecordView& position) {
  std::string staff = PositionStaffMember(position);
  // Without a staff member there is no person entry to open, so the name is empty too.
  if (staff.empty()) return "";
  RecordView person = position.Other(dd_numbers::new_person::kFile, staff);
  return person.External(*person.file().FindField(dd_numbers::new_person::kName));
}

std::string PositionActivationDate(const RecordView& position) {
  return CurrentPeriod(Lines(position, dd_numbers::position_history::kFile),
                       position.TodayInternal())
      .activated;
}

std::string PositionInactivationDate(const RecordView& position) {
  return CurrentPeriod(Lines(position, dd_numbers::position_history::kFile),
                       position.TodayInternal())
      .inactivated;
}

std::string PositionPreceptor(const RecordView& position) {
  return ActiveValueOn(position, Layout(dd_numbers::preceptor_assignment_history::kFile),
                       position.ien(), position.TodayInternal(),
                       dd_numbers::preceptor_assignment_history::kPreceptorPosition);
}

std::string PositionFreeOfPatients(const RecordView& position) {
  // Assignments still to start count as well, so a position can show no active patients and yet
  // not be free.
  return PositionAssignments(position, false) ? "NO" : "YES";
}

std::string PositionPreceptsNobody(const RecordView& position) {
  IndexScan links(
      position.globals(),
      TopLevelRoot(position.dictionary(), dd_numbers::preceptor_assignment_history::kFile)
          .Child("APR"),
      false);
  bool precepts = false;
  // The "APR" index leads from a preceptor to the links that name it, including links no longer in
  // force. Each precepted position is therefore asked for its preceptor today: if position 30 has
  // a link to 12 but its history now gives 15, that link does not count for 12.
  links.Entries(position.ien(), std::nullopt, [&](const std::string& ien) {
    std::string precepted =
        position.Other(dd_numbers::preceptor_assignment_history::kFile, ien)
            .Internal(dd_numbers::preceptor_assignment_history::kPreceptedPosition);
    precepts = PositionPreceptor(position.Other(dd_numbers::team_position::kFile, precepted)) ==
               position.ien();
    // One position still precepted settles the answer, so the scan ends there.
    return !precepts;
  });
  return precepts ? "NO" : "YES";
}

}  // namespace zepa::dd::computed
