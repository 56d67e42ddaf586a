#include "server/rpc/global_access.h"

namespace zepa::rpc {

bool WithinServedFiles(const dd::Dictionary& dd, const store::GlobalRef& ref) {
  return dd.Serves(ref);
}

store::GlobalRef ClientReference(const Request& req, std::string_view text, bool root,
                                 bool readable) {
  store::GlobalRef ref;
  try {
    ref = root ? store::ParseGlobalRoot(text) : store::ParseGlobalRef(text);
  } catch (const store::GlobalRefError& e) {
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " cannot use the global reference " + std::string(text) + ": " + e.what());
  }
  if (readable && !WithinServedFiles(dd::StandardDictionary(), ref))
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) + " cannot read " +
                         std::string(text) + ": it lies outside the files of this server.");
  return ref;
}

}  // namespace zepa::rpc
