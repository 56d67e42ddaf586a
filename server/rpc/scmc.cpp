// The client/server version check.
#include <algorithm>

#include "common/piece.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

// Literal ServerPatch "^" ClientVersion: the client's time limit in seconds when this server is
// that patch and serves that version, "0" otherwise.
Reply VerifySync(const Request& req) {
  const Settings& s = req.services.settings;
  std::string text = req.Literal(0);
  std::string patch = Piece(text, "^", 1), version = Piece(text, "^", 2);
  bool served = patch == s.server_patch &&
                std::find(s.client_versions.begin(), s.client_versions.end(), version) !=
                    s.client_versions.end();
  if (!served) req.Note("client version " + version + " for patch " + patch + " refused");
  return Reply::Lines({served ? std::to_string(s.client_time_limit_seconds) : "0"});
}

const Procedure kProcedures[] = {
    {"SCMC VERIFY C/S SYNC", VerifySync, Need::SignOn, kApplicationContext},
};

}  // namespace

std::span<const Procedure> ScmcProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
