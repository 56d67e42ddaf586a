// The signed-on user's application record and default report query.
#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/global_user_store.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"
#include "server/rpc/user_record.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

// Answers only the exact literal "CURRENT USER"; other text gets failure lines. The record line is
// built from the call, so the literal never picks whose record is read.
Reply GetUserRecord(const Request& req) {
  AppCall call(req);
  if (req.Literal(0) != "CURRENT USER")
    return Reply::Lines(FailureLines(req, {"Only the record of the CURRENT USER can be read."}));
  return Reply::Lines({UserRecordLine(call)});
}

// Literals: the user and the query that becomes the user's default, which must be the user's
// own or a public one.
Reply SetUserQueryDefault(const Request& req) {
  AppCall call(req);
  // Lines returned here end the call before the query is looked up or the settings are touched.
  if (auto refused = NotTheSignedOnUser(call, req.Literal(0))) return Reply::Lines(*refused);
  std::string query = req.Literal(1);
  dd::RecordView q = call.Record(dd_numbers::query_template::kFile, query);
  if (!q.Exists())
    return Reply::Lines(FailureLines(req, {"There is no query number " + query + "."}));
  if (q.Internal(dd_numbers::query_template::kOwner) != req.Literal(0) &&
      q.Internal(dd_numbers::query_template::kAccess) != "2")
    return Reply::Lines(
        FailureLines(req, {"The query " + q.Internal(dd_numbers::query_template::kName) +
                           " is another user's private one."}));
  // The node is chosen by the session's user, not by the literal.
  store::GlobalRef node = auth::PersonSettings(call.user().duz);
  // The node is rewritten whole, so the read that supplies its other pieces belongs in the same
  // transaction as the write.
  store::Transaction tx(call.connection());
  std::vector<std::string> p = Pieces(call.globals().Get(node).value_or(""), "^");
  // Pieces count from 1, the vector from 0. The resize only grows: were the piece number 4, "a^b"
  // would become "a^b^^12" for query 12, while a longer node keeps its later pieces.
  p.resize(std::max<size_t>(p.size(), auth::kDefaultQueryPiece));
  p[auth::kDefaultQueryPiece - 1] = query;
  call.globals().Set(node, Join(p, "^"));
  tx.Commit();
  return Reply::Lines({"1"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SCUT GET USER RECORD", GetUserRecord, Need::SignOn, kApp},
    {"SCUT SET USER QUERY DEFAULT", SetUserQueryDefault, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> ScutProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
