/*
 * Builds the signed-on user's record line and the failure answers of the procedures around it. The
 * line draws on the user, the person's settings node, the query template, the server settings and
 * the division or site. NotTheSignedOnUser checks a user number given by the caller and words its
 * refusal through FailureLines.
 */
#include "server/rpc/user_record.h"

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/global_user_store.h"
#include "server/rpc/site.h"

namespace zepa::rpc {

std::string UserRecordLine(AppCall& call) {
  const auth::User& u = call.user();
  const Settings& s = call.request().services.settings;
  std::string settings = call.globals().Get(auth::PersonSettings(u.duz)).value_or("");
  std::string query = Piece(settings, "^", auth::kDefaultQueryPiece), query_name;
  // A default query whose template is gone is sent as none: number and name are both empty.
  if (!query.empty()) {
    dd::RecordView q = call.Record(dd_numbers::query_template::kFile, query);
    if (q.Exists())
      query_name = q.Internal(dd_numbers::query_template::kName);
    else
      query.clear();
  }
  // The session's division comes first, then the user's default, then the site's institution.
  const auth::Division* division = u.FindDivision(call.request().session.station);
  if (!division) division = u.DefaultDivision();
  std::string institution;
  if (division) {
    institution = division->name;
  } else {
    dd::RecordView site = call.Record(dd_numbers::scheduling_parameter::kFile, kSiteEntry);
    if (site.Exists())
      institution =
          site.External(*site.file().FindField(dd_numbers::scheduling_parameter::kInstitution));
  }
  return Join({std::to_string(u.duz), u.name, query, query_name, s.uci, s.volume, s.server_name, "",
               institution},
              "^");
}

std::vector<std::string> FailureLines(const Request& req, const std::vector<std::string>& why) {
  // Two reasons for procedure "X" give "0^2^X" and then the two messages.
  std::vector<std::string> lines = {"0^" + std::to_string(why.size()) + "^" + req.call.procedure};
  lines.insert(lines.end(), why.begin(), why.end());
  return lines;
}

std::optional<std::vector<std::string>> NotTheSignedOnUser(AppCall& call, const std::string& user) {
  // Compared as text, so "007" is refused for user 7, as is an empty `user`.
  if (user == std::to_string(call.user().duz)) return std::nullopt;
  call.Note(call.request().call.procedure + " asked for user " + user + " by user " +
            std::to_string(call.user().duz));
  return FailureLines(call.request(), {"Only the signed-on user's own record can be used."});
}

}  // namespace zepa::rpc
