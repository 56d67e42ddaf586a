// The bulk patient windows' procedures of both namespaces: the list builders, the block read
// and the selection jobs. They share one job store, in memory.
#include <charconv>

#include "common/patient_lists.h"
#include "common/piece.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/patient_list_builders.h"
#include "server/rpc/patient_list_jobs.h"
#include "server/rpc/procedures.h"
#include "server/rpc/selection_jobs.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

constexpr size_t kBlockLimit = 200;  // lines one block read answers at most

// Builds the list under a new job: "job ^ total".
Reply BuildList(const Request& req) {
  const ListBuilder& builder = *FindListBuilder(req.call.procedure);
  AppCall call(req);
  PatientLines lines;
  {
    store::ReadSnapshot reading(call.connection());
    lines = builder.build(call, call.List(0), LineForm::Shown);
  }
  size_t total = lines.size();
  std::string job = req.services.patient_lists.Open(builder.kind, JobOwner(call), std::move(lines));
  if (job.empty()) return Reply::Error("The patient list is too large for the server to hold.");
  return Reply::Lines({job + "^" + std::to_string(total)});
}

// A block bound: a whole number from 1.
size_t Bound(const Request& req, const dd::Request& list, std::string_view name) {
  std::string text = list.Value(name);
  size_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1)
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) + ": " +
                         std::string(name) + " \"" + text + "\" is not an entry number.");
  return n;
}

// Entries BSTART to BEND of the job, at most 200 of them; BLAST is not needed.
Reply ReadBlock(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  std::string kind = list.Value("JOBID"), job = list.Value("JOB");
  size_t first = Bound(req, list, "BSTART"), last = Bound(req, list, "BEND");
  last = std::min(last, first + kBlockLimit - 1);
  std::vector<std::string> lines;
  switch (req.services.patient_lists.Read(job, kind, JobOwner(call), first, last, lines)) {
    case PatientListJobs::Outcome::Ok:
      return Reply::Lines(std::move(lines));
    case PatientListJobs::Outcome::OtherKind:
      return Reply::Error("The patient list " + job + " is not a " + kind +
                          " list; build it again.");
    case PatientListJobs::Outcome::Unknown:
      break;
  }
  return Reply::Error(kPatientListGone);
}

template <Selection kWhich>
Reply Select(const Request& req) {
  AppCall call(req);
  return Reply::Lines({SelectionCall(call, kWhich, req.Literal(0))});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SC BLD PAT CLN LIST", BuildList, Need::SignOn, kApp},
    {"SC BLD PAT SCDE LIST", BuildList, Need::SignOn, kApp},
    {"SC BLD PAT APT LIST", BuildList, Need::SignOn, kApp},
    {"SC BLD PAT TM LIST", BuildList, Need::SignOn, kApp},
    {"SC BLD NOPC TM LIST", BuildList, Need::SignOn, kApp},
    {"SC BLD PAT POS LIST", BuildList, Need::SignOn, kApp},
    {"SCMC BLD TEAM PAT LIST", BuildList, Need::SignOn, kApp},
    {"SCMC BLD POS PAT LIST", BuildList, Need::SignOn, kApp},
    {"SC GET PAT BLOCK", ReadBlock, Need::SignOn, kApp},
    {"SC BLD PAT LIST", Select<Selection::Assignment>, Need::SignOn, kApp},
    {"SCMC BLD REASSIGN PAT LIST", Select<Selection::Reassignment>, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> PatientListProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
