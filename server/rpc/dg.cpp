// The patient-record checks made before a patient's record is opened.
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/patients.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

// The first literal is required: without it Literal throws ParameterError, which the dispatcher
// turns into an error reply. The handlers below rely on the same.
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

Reply SensitiveBulletinHandler(const Request& req) {
  AppCall call(req);
  // Has to return before "1" is answered; an exception here reaches the client as an error
  // instead.
  SensitiveRecordOpened(call, req.Literal(0));
  return Reply::Lines({"1"});
}

constexpr std::string_view kApp = kApplicationContext;

// Sign-on and context are checked from these rows before a handler runs, so the handlers don't
// test the session themselves.
const Procedure kProcedures[] = {
    {"DG CHK BS5 XREF Y/N", SimilarRecordsHandler, Need::SignOn, kApp},
    {"DG CHK PAT/DIV MEANS TEST", MeansTestDueHandler, Need::SignOn, kApp},
    {"DG SENSITIVE RECORD ACCESS", SensitiveAccessHandler, Need::SignOn, kApp},
    {"DG SENSITIVE RECORD BULLETIN", SensitiveBulletinHandler, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> DgProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
