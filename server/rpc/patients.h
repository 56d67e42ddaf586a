// Finding a patient and the checks the client makes before it opens a patient's record.
#pragma once

#include <string>
#include <vector>

#include "server/rpc/app_call.h"

namespace zepa::rpc {

// "SC PATIENT LOOKUP": patients whose name begins with `value` (or, for digits, whose social
// security number does), at most kLookupLimit of them in name order: dfn ^ name ^ date of
// birth (mm/dd/yyyy) ^ social security number.
inline constexpr size_t kLookupLimit = 200;
std::vector<std::string> PatientLookup(AppCall& call, const std::string& value);

// "SC MEAN TEST": category ^ date of the means test ^ status ^ (pieces 4 to 9 empty) ^
// waiting-list number ";" text ^ waiting-list entry. The waiting-list number, for a patient
// asked with a team: 0 not waiting for the team, 1 waiting for the team, 2 waiting for a
// position of it; asked without a team: 3 when the patient waits for any team, else 0; the
// text names the teams waited for. "0" for a patient with neither a means test nor a place
// on a waiting list, asked without a team, and for one that does not exist.
std::string MeansTestLine(AppCall& call, const std::string& dfn, const std::string& team);

// "DG CHK BS5 XREF Y/N": "1" and three lines of caution when other patients share the
// patient's initial and last four digits of the social security number; else "0".
std::vector<std::string> SimilarRecords(AppCall& call, const std::string& dfn);

// "DG CHK PAT/DIV MEANS TEST": "1" and two lines when the patient's means test is required
// (never done, or marked required); else "0".
std::vector<std::string> MeansTestDue(AppCall& call, const std::string& dfn);

// "DG SENSITIVE RECORD ACCESS": the sensitivity code, then the lines of the warning.
std::vector<std::string> SensitiveRecordAccess(AppCall& call, const std::string& dfn);

// "DG SENSITIVE RECORD BULLETIN": records that the user opened the record.
void SensitiveRecordOpened(AppCall& call, const std::string& dfn);

}  // namespace zepa::rpc
