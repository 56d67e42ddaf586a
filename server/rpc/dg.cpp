// The patient-record checks made before a patient's record is opened.
#include "common/dd_numbers.h"
#include "server/dd/iens.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/patients.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

// As in the two handlers after it, Literal throws ParameterError when the first parameter is not
// there, so the lookup never runs on a made-up empty value.
Reply SimilarRecordsHandler(const Request& req) {
  AppCall call(req);
  return Reply::Lines(SimilarRecords(call, req.Literal(0)));
}

Reply MeansTestDueHandler(const Request& req) {
  AppCall call(req);
  return Reply::Lines(MeansTestDue(call, req.Literal(0)));
}

Reply SensitiveAccessHandler(const Request& req) {
  AppCall call(req);
  return Reply::Lines(SensitiveRecordAccess(call, req.Literal(0)));
}

// "1" once the opening is recorded; "0" for a patient there is not.
Reply SensitiveBulletinHandler(const Request& req) {
  AppCall call(req);
  const std::string dfn = req.Literal(0);
  // The form of the number is tested first, so Record is asked only about text that can name an
  // entry. Either failure answers "0" before anything is recorded.
  if (!dd::IsEntryNumber(dfn) || !call.Record(dd_numbers::patient::kFile, dfn).Exists()) {
    call.Note("no sensitive-record bulletin: there is no patient " + dfn);
    return Reply::Lines({"0"});
  }
  // This call's outcome is not looked at: "1" means that it returned without throwing.
  SensitiveRecordOpened(call, dfn);
  return Reply::Lines({"1"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"DG CHK BS5 XREF Y/N", SimilarRecordsHandler, Need::SignOn, kApp},
    {"DG CHK PAT/DIV MEANS TEST", MeansTestDueHandler, Need::SignOn, kApp},
    {"DG SENSITIVE RECORD ACCESS", SensitiveAccessHandler, Need::SignOn, kApp},
    {"DG SENSITIVE RECORD BULLETIN", SensitiveBulletinHandler, Need::SignOn, kApp},
};

}  // namespace

// The span views a static table, so the pointers a Dispatcher keeps to its rows stay good.
std::span<const Procedure> DgProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
