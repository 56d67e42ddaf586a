/*
 * Collects the keys of a bulk selection in the shared job store, one call per key, until a filing
 * procedure takes them. SelectionCall opens a job or appends a checked key to it, and
 * TakeSelection hands the keys over. Both pass the same kind and owner to the store, so a job is
 * addressed alike from opening to taking.
 */
#include "server/rpc/selection_jobs.h"

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/iens.h"
#include "server/rpc/patient_list_jobs.h"

namespace zepa::rpc {
namespace {

// The double quotes are part of the literal, so [Start] without them does not open a job.
constexpr std::string_view kOpening = "\"[Start]\"";

std::string_view KindOf(Selection which) {
  return which == Selection::Assignment ? "SELECT" : "RESELECT";
}

bool IsPatient(AppCall& call, const std::string& dfn) {
  return dd::IsEntryNumber(dfn) && call.Record(dd_numbers::patient::kFile, dfn).Exists();
}

// Whether `ien` is one of the patient's team assignments, or a position assignment within one.
bool IsAssignmentOf(AppCall& call, const std::string& dfn, const std::string& ien) {
  if (!dd::IsEntryNumber(ien)) return false;
  // The key does not say which file its number belongs to, so it is tried as a team assignment
  // first, then as a position assignment.
  if (call.Record(dd_numbers::team_assignment::kFile, ien)
          .Internal(dd_numbers::team_assignment::kPatient) == dfn)
    return true;
  // A position assignment is tied to the patient through the team assignment it points to.
  std::string team_assignment =
      call.Record(dd_numbers::position_assignment::kFile, ien)
          .Internal(dd_numbers::position_assignment::kPatientTeamAssignment);
  return !team_assignment.empty() &&
         call.Record(dd_numbers::team_assignment::kFile, team_assignment)
                 .Internal(dd_numbers::team_assignment::kPatient) == dfn;
}

bool ValidKey(AppCall& call, Selection which, const std::string& key) {
  if (which == Selection::Assignment) return IsPatient(call, key);
  std::vector<std::string> parts = Pieces(key, "^");
  return parts.size() == 2 && IsPatient(call, parts[0]) && IsAssignmentOf(call, parts[0], parts[1]);
}

}  // namespace

PatientListJobs::Owner JobOwner(const AppCall& call) {
  return {call.user().duz, call.request().session.id};
}

std::string SelectionCall(AppCall& call, Selection which, const std::string& literal) {
  PatientListJobs& jobs = call.request().services.patient_lists;
  if (literal == kOpening) {
    std::string job = jobs.Open(KindOf(which), JobOwner(call));
    return job.empty() ? "0" : job;
  }
  // Only the first caret splits: "7^12^345" gives job "7" and key "12^345", which a reassignment
  // then splits into patient 12 and assignment 345.
  size_t caret = literal.find('^');
  if (caret == std::string::npos) return "0";
  std::string job = literal.substr(0, caret), key = literal.substr(caret + 1);
  if (!ValidKey(call, which, key)) return "0";
  return jobs.Append(job, KindOf(which), JobOwner(call), key) == PatientListJobs::Outcome::Ok ? "1"
                                                                                              : "0";
}

std::optional<std::vector<std::string>> TakeSelection(AppCall& call, Selection which,
                                                      std::string_view job) {
  std::vector<std::string> keys;
  // Every outcome but Ok becomes nullopt, so callers cannot tell the causes apart. Keys were
  // checked when appended, not here.
  if (call.request().services.patient_lists.Take(job, KindOf(which), JobOwner(call), keys) !=
      PatientListJobs::Outcome::Ok)
    return std::nullopt;
  return keys;
}

}  // namespace zepa::rpc
