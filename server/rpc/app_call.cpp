/*
 * Gathers what one procedure call needs and offers shortcuts for reading records, index entries
 * and list parameters. The globals and the data-dictionary context work on the one leased
 * connection, and the context checks keys through the user held here, so the order of the members
 * matters.
 */
#include "server/rpc/app_call.h"

#include "server/dd/index_scan.h"

namespace zepa::rpc {

// Members are built in the order of their declaration: the user and the lease must exist before
// the globals and the context that use them. The key check captures `this`, so the object must
// stay where it was built.
AppCall::AppCall(const Request& req)
    : req_(req),
      user_(req.SignedOnUser()),
      lease_(req.services.db.Acquire()),
      globals_(*lease_),
      dd_{*lease_,
          {std::to_string(user_.duz), [this](std::string_view key) { return user_.HoldsKey(key); },
           &req.session.locks}} {}

std::string AppCall::Today() const {
  return dd::InternalDate(dd_.Today());
}

dd::RecordView AppCall::Record(std::string_view file, std::string ien) {
  // The results of Find and Locate are dereferenced at once, so `file` must be one the dictionary
  // knows.
  const dd::Dictionary& dict = *dd_.dd;
  return dd::RecordView(dict, globals_, *dd::Locate(dict, *dict.Find(file), {}), std::move(ien),
                        dd_.Today());
}

std::vector<std::string> AppCall::Indexed(std::string_view file, std::string_view xref,
                                          const std::string& value) {
  std::vector<std::string> out;
  // An empty value gives no entries and leaves the index unread.
  if (value.empty()) return out;
  store::GlobalRef index = dd::TopLevelRoot(*dd_.dd, file).Child(std::string(xref));
  dd::IndexScan(globals_, index, false).Entries(value, std::nullopt, [&](const std::string& ien) {
    out.push_back(ien);
    return true;
  });
  return out;
}

// Parses the list on first use and keeps it for later calls with the same index. Only one list is
// held, so asking for another index replaces it and ends the use of the earlier reference.
const dd::Request& AppCall::List(size_t index) {
  if (list_ && list_index_ == index) return *list_;
  const auto& params = req_.call.params;
  std::string name = Quoted(req_.call.procedure);
  // index counts from 0 but the messages count from 1, so index 0 is reported as parameter 1.
  if (index >= params.size() || params[index].kind != wire::Kind::List)
    throw ParameterError("Remote procedure " + name + " expects a list as parameter " +
                         std::to_string(index + 1) + ".");
  try {
    list_.emplace(params[index]);
  } catch (const dd::RequestError& e) {
    throw ParameterError("Remote procedure " + name + " could not read parameter " +
                         std::to_string(index + 1) + ": " + e.what());
  }
  // Set only after the parse succeeded; a failed one leaves list_ empty, so the old index cannot
  // match by mistake.
  list_index_ = index;
  return *list_;
}

}  // namespace zepa::rpc
