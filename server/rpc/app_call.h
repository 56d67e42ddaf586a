// What an application procedure works with during one call: a database connection from the
// pool, the globals seen through it, the signed-on user and a data-dictionary context that
// files as that user, with the user's keys and the session's locks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth/user_store.h"
#include "server/dd/context.h"
#include "server/dd/record_view.h"
#include "server/dd/request.h"
#include "server/rpc/dispatcher.h"
#include "server/store/globals.h"

namespace zepa::rpc {

class AppCall {
 public:
  explicit AppCall(const Request& req);
  AppCall(const AppCall&) = delete;
  AppCall& operator=(const AppCall&) = delete;

  const Request& request() const { return req_; }
  const auth::User& user() const { return user_; }
  store::Connection& connection() { return *lease_; }
  store::Globals& globals() { return globals_; }
  dd::DdContext& dd() { return dd_; }
  std::string Today() const;  // internal date
  void Note(std::string_view text) const { req_.Note(text); }

  // Entry `ien` of the top-level file `file`, seen as of today.
  dd::RecordView Record(std::string_view file, std::string ien);
  // The entries that index `xref` of top-level file `file` holds under `value`, in order.
  std::vector<std::string> Indexed(std::string_view file, std::string_view xref,
                                   const std::string& value);

  // The list parameter at `index` by subscript; throws ParameterError when there is none or
  // its subscripts are not M subscripts.
  const dd::Request& List(size_t index);

 private:
  const Request& req_;
  auth::User user_;
  store::Database::Lease lease_;
  store::Globals globals_;
  dd::DdContext dd_;
  std::optional<dd::Request> list_;
  size_t list_index_ = 0;
};

}  // namespace zepa::rpc
