#include "server/rpc/global_access.h"

#include <algorithm>
#include <optional>

#include "server/dd/iens.h"

namespace zepa::rpc {
namespace {

// The number of subscripts of the root of the top-level file `ref` lies in; none when it lies
// in no file of `dd`.
std::optional<size_t> ServedRootDepth(const dd::Dictionary& dd, const store::GlobalRef& ref) {
  for (const dd::FileDef& file : dd.files()) {
    if (file.root.empty()) continue;
    store::GlobalRef root = store::ParseGlobalRoot(file.root);
    if (root.name == ref.name && ref.subscripts.size() >= root.subscripts.size() &&
        std::equal(root.subscripts.begin(), root.subscripts.end(), ref.subscripts.begin()))
      return root.subscripts.size();
  }
  return std::nullopt;
}

}  // namespace

bool WithinServedFiles(const dd::Dictionary& dd, const store::GlobalRef& ref) {
  return ServedRootDepth(dd, ref).has_value();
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

store::GlobalRef LockableReference(const Request& req, std::string_view text) {
  store::GlobalRef ref = ClientReference(req, text, false, false);
  std::optional<size_t> depth = ServedRootDepth(dd::StandardDictionary(), ref);
  if (!depth || ref.subscripts.size() <= *depth || !dd::IsEntryNumber(ref.subscripts[*depth]))
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) + " cannot lock " +
                         std::string(text) +
                         ": only an entry of a file of this server, or a node within one, can "
                         "be locked.");
  return ref;
}

}  // namespace zepa::rpc
