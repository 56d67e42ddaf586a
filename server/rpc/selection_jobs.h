// Selection jobs: the patients a user picked in a bulk window, sent one call per patient before
// one filing call processes them all. A job is opened with the literal "[Start]" in double
// quotes and filled with job "^" key; it lives in the shared job store (patient_list_jobs.h),
// so it belongs to its user and session like a built list.
//
// Keys: a patient's number (DFN) for multiple assignment; DFN "^" the patient's team assignment
// (404.42) or position assignment (404.43) for multiple reassignment, as piece 3 of the
// reassignment lists gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/rpc/app_call.h"
#include "server/rpc/patient_list_jobs.h"

namespace zepa::rpc {

// Whose the jobs a call opens and uses are: its session's, as its user.
PatientListJobs::Owner JobOwner(const AppCall& call);

enum class Selection {
  Assignment,    // "SC BLD PAT LIST"
  Reassignment,  // "SCMC BLD REASSIGN PAT LIST"
};

// One call of the selection procedure: the new job's number (or "0") for the opening literal;
// "1" when the key was added, "0" when the job is unknown, gone or another user's, or the
// key names no patient (or no assignment of the patient).
std::string SelectionCall(AppCall& call, Selection which, const std::string& literal);

// For the filing procedures: removes the signed-on user's selection job and returns its keys in
// the order they were sent; nothing when the job is unknown, gone or another user's.
std::optional<std::vector<std::string>> TakeSelection(AppCall& call, Selection which,
                                                      std::string_view job);

}  // namespace zepa::rpc
