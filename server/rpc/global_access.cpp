/*
 * Parses the global references clients send and holds them to the files of the standard
 * dictionary. LockableReference builds on ClientReference, and both report a bad reference as a
 * ParameterError.
 */
#include "server/rpc/global_access.h"

#include "server/dd/iens.h"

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

store::GlobalRef LockableReference(const Request& req, std::string_view text) {
  store::GlobalRef ref = ClientReference(req, text, false, false);
  std::optional<size_t> depth = dd::StandardDictionary().ServedRootDepth(ref);
  // The depth is the number of subscripts in the file's root, hence also the index of the entry
  // number. For the root ^SCTM(404.57, it is 1: ^SCTM(404.57) is too short, ^SCTM(404.57,"B") has
  // no entry number there, and ^SCTM(404.57,12,0) passes with entry 12.
  if (!depth || ref.subscripts.size() <= *depth || !dd::IsEntryNumber(ref.subscripts[*depth]))
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) + " cannot lock " +
                         std::string(text) +
                         ": only an entry of a file of this server, or a node within one, can "
                         "be locked.");
  return ref;
}

}  // namespace zepa::rpc
