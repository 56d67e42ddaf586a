/*
 * Counts a patient's current primary-care assignments after a filing and refuses the entry when
 * there is more than one. PrimaryCareClash finds the patient from the written entry, then walks
 * the "B" indexes from patient to team assignments and from those to position assignments. The
 * written entry is counted too, so it must already be indexed.
 */
#include "server/dd/assignment_rules.h"

#include <functional>

#include "server/dd/history.h"
#include "server/dd/index_scan.h"

namespace zepa::dd {
namespace {

// The entries filed under `value` in the file's "B" index.
void EachIndexed(const RecordView& view, std::string_view file, const std::string& value,
                 const std::function<void(const std::string&)>& f) {
  // A blank pointer yields no entries, so a missing patient counts as zero.
  if (value.empty()) return;
  IndexScan scan(view.globals(), TopLevelRoot(view.dictionary(), file).Child("B"), false);
  scan.Entries(value, std::nullopt, [&](const std::string& ien) {
    f(ien);
    return true;
  });
}

bool CurrentPrimaryCareTeam(const RecordView& a, const std::string& today) {
  return a.Exists() && a.Internal(".08") == "1" && !Reached(a.Internal(".09"), today);
}

bool CurrentPrimaryCarePosition(const RecordView& a, const std::string& today) {
  return a.Exists() && a.Internal(".05") == "1" && !Reached(a.Internal(".04"), today);
}

// The number of the patient's current primary-care position assignments.
int PrimaryCarePositions(const RecordView& any, const std::string& patient,
                         const std::string& today) {
  // A position assignment points to a team assignment, not to the patient, hence the two walks.
  // Team assignments of every type are followed, ended ones included.
  int count = 0;
  EachIndexed(any, "404.42", patient, [&](const std::string& team_asgn) {
    EachIndexed(any, "404.43", team_asgn, [&](const std::string& ien) {
      if (CurrentPrimaryCarePosition(any.Other("404.43", ien), today)) ++count;
    });
  });
  return count;
}

DdError Clash(const RecordView& written, std::string_view field, std::string_view field_name,
              std::string_view text) {
  return errors::InvalidValue(written.file().number, written.ien() + ",", field, field_name, "1",
                              text);
}

}  // namespace

std::optional<DdError> PrimaryCareClash(const RecordView& written, const std::string& today) {
  const std::string& file = written.file().number;
  if (file == "404.42") {
    // An entry that is not itself current primary care cannot cause a clash, so it is let through
    // whatever else is on file.
    if (!CurrentPrimaryCareTeam(written, today)) return std::nullopt;
    const std::string patient = written.Internal(".01");
    int count = 0;
    EachIndexed(written, "404.42", patient, [&](const std::string& ien) {
      if (CurrentPrimaryCareTeam(written.Other("404.42", ien), today)) ++count;
    });
    // One is the written entry itself; two means another was there.
    if (count > 1)
      return Clash(written, ".08", "TEAM ASSIGNMENT TYPE",
                   "The patient already has a primary care team assignment.");
    // Position assignments hang on the team assignment, so a new patient in .01 brings them along;
    // they are counted again here.
    if (PrimaryCarePositions(written, patient, today) > 1)
      return Clash(written, ".08", "TEAM ASSIGNMENT TYPE",
                   "The patient already has a primary care position assignment.");
    return std::nullopt;
  }
  if (file == "404.43") {
    if (!CurrentPrimaryCarePosition(written, today)) return std::nullopt;
    const std::string patient = written.Other("404.42", written.Internal(".01")).Internal(".01");
    if (PrimaryCarePositions(written, patient, today) > 1)
      return Clash(written, ".05", "PRIMARY CARE ROLE",
                   "The patient already has a primary care position assignment.");
  }
  return std::nullopt;
}

}  // namespace zepa::dd
