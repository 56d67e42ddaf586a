/*
 * Looks patients up by name or social security number and answers the questions asked before a
 * record is opened: means test and waiting list, look-alike patients, sensitivity. The answers are
 * caret-joined lines, or a list whose first element is a code with "0" for nothing to report.
 * Patient fields come from the patient record, the means test date and category and the
 * sensitivity from ReadPatientExtras. SensitiveRecordOpened is the one function here that opens a
 * transaction and writes.
 */
#include "server/rpc/patients.h"

#include <algorithm>
#include <cctype>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/fm_date.h"
#include "server/dd/index_scan.h"
#include "server/rpc/date_text.h"
#include "server/rpc/site_records.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

std::string Upper(std::string s) {
  // The cast matters: toupper is undefined for a negative char, which a letter outside ASCII can
  // be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Digits(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string TeamName(AppCall& call, const std::string& team) {
  return call.Record(dd_numbers::team::kFile, team).Internal(dd_numbers::team::kName);
}

}  // namespace

std::vector<std::string> PatientLookup(AppCall& call, const std::string& value) {
  std::vector<std::string> out;
  std::string text = Upper(value);
  // An empty prefix would match the whole index.
  if (text.empty()) return out;
  // Only a value made wholly of digits goes to the SSN index; "123-45" is looked up as a name.
  bool by_ssn = Digits(text);
  store::GlobalRef root = dd::TopLevelRoot(*call.dd().dd, dd_numbers::patient::kFile);
  dd::IndexScan index(call.globals(), root.Child(by_ssn ? "SSN" : "B"), false);
  index.Prefixed(text, std::nullopt, [&](const std::string& key) {
    index.Entries(key, std::nullopt, [&](const std::string& dfn) {
      dd::RecordView p = call.Record(dd_numbers::patient::kFile, dfn);
      out.push_back(Join({dfn, p.Internal(dd_numbers::patient::kName),
                          DateText(p.Internal(dd_numbers::patient::kDateOfBirth)),
                          p.Internal(dd_numbers::patient::kSocialSecurityNumber)},
                         "^"));
      // False ends a scan. The limit is tested here for many patients under one key, and again
      // below to end the walk over the keys.
      return out.size() < kLookupLimit;
    });
    return out.size() < kLookupLimit;
  });
  return out;
}

std::string MeansTestLine(AppCall& call, const std::string& dfn, const std::string& team) {
  dd::RecordView p = call.Record(dd_numbers::patient::kFile, dfn);
  if (!p.Exists()) return "0";
  PatientExtras extras = ReadPatientExtras(call.globals(), dfn);
  std::string status = p.Internal(dd_numbers::patient::kCurrentMeansTestStatus);
  std::vector<WaitListEntry> waits = WaitListOf(call.globals(), dfn);
  int number = 0;
  std::string text, entry;
  // With a team given the full line is answered even for a patient who is not waiting for it: the
  // number is then 0 and both text and entry are empty. The short "0" further down belongs to the
  // call without a team.
  if (!team.empty()) {
    for (const WaitListEntry& w : waits) {
      if (w.team != team) continue;
      // An entry that names a position ranks above one for the team alone, and the strict
      // comparison keeps the first entry of the highest rank. Ranks 1, 2, 2 give number 2 with the
      // second entry.
      int n = w.position.empty() ? 1 : 2;
      if (n > number) {
        number = n;
        entry = w.ien;
      }
    }
    if (number > 0) text = TeamName(call, team);
  } else {
    if (extras.means_test_date.empty() && status.empty() && waits.empty()) return "0";
    std::vector<std::string> teams;
    for (const WaitListEntry& w : waits) {
      std::string name = TeamName(call, w.team);
      // Compared by name, so several entries for one team show it once.
      if (std::find(teams.begin(), teams.end(), name) == teams.end()) teams.push_back(name);
    }
    if (!waits.empty()) {
      number = 3;
      // The text names all the teams, but the line has room for one entry, the first.
      entry = waits.front().ien;
    }
    text = Join(teams, ", ");
  }
  std::vector<std::string> pieces = {extras.means_test_category, extras.means_test_date, status};
  // Padding to nine pieces puts the number and text in piece 10 and the entry in piece 11.
  pieces.resize(9);
  pieces.push_back(std::to_string(number) + ";" + text);
  pieces.push_back(entry);
  return Join(pieces, "^");
}

std::vector<std::string> SimilarRecords(AppCall& call, const std::string& dfn) {
  dd::RecordView p = call.Record(dd_numbers::patient::kFile, dfn);
  std::string ssn = p.Internal(dd_numbers::patient::kSocialSecurityNumber),
              name = p.Internal(dd_numbers::patient::kName);
  // Fewer than four characters would make the substr below start out of range, and an empty name
  // has no initial to compare.
  if (!p.Exists() || ssn.size() < 4 || name.empty()) return {"0"};
  std::string last4 = ssn.substr(ssn.size() - 4);
  std::vector<std::string> others;
  dd::IndexScan index(call.globals(),
                      dd::TopLevelRoot(*call.dd().dd, dd_numbers::patient::kFile).Child("SSN"),
                      false);
  // The index is ordered by the whole number, so the last four digits give no range to start from
  // and every key is looked at. The callbacks return true throughout, so the scan runs to its end.
  index.All(std::nullopt, [&](const std::string& other_ssn) {
    if (other_ssn.size() < 4 || other_ssn.substr(other_ssn.size() - 4) != last4) return true;
    index.Entries(other_ssn, std::nullopt, [&](const std::string& other) {
      std::string other_name =
          call.Record(dd_numbers::patient::kFile, other).Internal(dd_numbers::patient::kName);
      if (other != dfn && !other_name.empty() && other_name[0] == name[0])
        others.push_back(other_name);
      return true;
    });
    return true;
  });
  if (others.empty()) return {"0"};
  std::string names = others.front();
  // At most three names are written out: five others read "A; B; C and 2 more".
  for (size_t i = 1; i < std::min<size_t>(others.size(), 3); ++i) names += "; " + others[i];
  if (others.size() > 3) names += " and " + std::to_string(others.size() - 3) + " more";
  return {"1", "Other patients share this patient's initial and the last four digits",
          "of the social security number (" + std::string(1, name[0]) + last4 + "):", names};
}

std::vector<std::string> MeansTestDue(AppCall& call, const std::string& dfn) {
  dd::RecordView p = call.Record(dd_numbers::patient::kFile, dfn);
  if (!p.Exists()) return {"0"};
  PatientExtras extras = ReadPatientExtras(call.globals(), dfn);
  // A date that is empty or cannot be parsed counts as never done; category R makes the test due
  // whatever the date.
  bool due = !dd::ParseInternalDate(extras.means_test_date) || extras.means_test_category == "R";
  if (!due) return {"0"};
  std::string division = "this division";
  // The name is that of the user's division matching the session's station; without a match the
  // general wording stays.
  if (const auth::Division* d = call.user().FindDivision(call.request().session.station))
    division = d->name;
  return {"1", "MEANS TEST REQUIRED",
          "A means test is due; please complete one at " + division + "."};
}

std::vector<std::string> SensitiveRecordAccess(AppCall& call, const std::string& dfn) {
  std::string level = ReadPatientExtras(call.globals(), dfn).sensitivity;
  if (level == "1")
    return {"1", "***WARNING***", "This is the record of an employee of this facility.",
            "Access to it is monitored."};
  if (level == "2")
    return {"2", "***RESTRICTED RECORD***",
            "This record is protected by the privacy rules of this facility.",
            "If you go on, your access will be recorded."};
  if (level == "3")
    return {"3", "***RESTRICTED RECORD***", "You may not open this patient's record.",
            "Please contact the Privacy Officer."};
  if (level == "4")
    return {"4", "***RECORD UNDER REVIEW***", "This record is locked while it is reviewed.",
            "Please contact the Privacy Officer."};
  // Any other stored code (a failed check is negative) is answered as it is.
  if (!level.empty()) return {level, "The sensitivity of this record could not be determined."};
  return {"0"};
}

void SensitiveRecordOpened(AppCall& call, const std::string& dfn) {
  store::Transaction tx(call.connection());
  RecordSensitiveAccess(call.globals(), dfn, dd::InternalDate(dd::ClockNow(true)),
                        std::to_string(call.user().duz));
  tx.Commit();
  // Noted after the commit, so an exception while storing the access leaves no line claiming it.
  call.Note("user " + std::to_string(call.user().duz) + " opened the sensitive record of patient " +
            dfn);
}

}  // namespace zepa::rpc
