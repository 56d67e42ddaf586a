/*
 * Deletes one entry of a file, starting from the client's text for a global root. The root is
 * parsed and matched to a file definition, the entry is looked up in the store, and the other
 * files' indexes are searched for pointers to it; the filer is called last. Each refusal on the
 * way writes a note and returns false, so the caller learns the reason only from the log.
 */
#include "server/rpc/deletion.h"

#include <stdexcept>

#include "server/auth/server_filing.h"
#include "server/dd/iens.h"

namespace zepa::rpc {
namespace {

const dd::FileDef* FileWithRoot(const dd::Dictionary& dd, const store::GlobalRef& root) {
  for (const dd::FileDef& f : dd.files())
    if (!f.root.empty() && store::ParseGlobalRoot(f.root) == root) return &f;
  return nullptr;
}

}  // namespace

const dd::FileDef* PointedToBy(AppCall& call, const dd::FileDef& file, const std::string& ien) {
  const dd::Dictionary& dd = *call.dd().dd;
  for (const dd::FileDef& other : dd.files()) {
    if (other.root.empty()) continue;
    for (const dd::CrossRef& x : other.xrefs) {
      const dd::Field* first = other.FindField(x.fields.front());
      if (!first || first->type != dd::FieldType::Pointer || first->points_to != file.number)
        continue;
      // An index whose first field is the pointer keeps its entries under root, index name and
      // pointed-to number, so one Data call on that node answers for the whole file. Pointers
      // without such an index go unseen.
      store::GlobalRef under = store::ParseGlobalRoot(other.root).Child(x.name).Child(ien);
      if (call.globals().Data(under) != 0) return &other;
    }
  }
  return nullptr;
}

bool DeleteEntry(AppCall& call, std::string_view root_text, std::string_view ien) {
  store::GlobalRef root;
  try {
    root = store::ParseGlobalRoot(root_text);
  } catch (const store::GlobalRefError&) {
    call.Note("delete refused: " + std::string(root_text) + " is not a global root");
    return false;
  }
  const dd::FileDef* file = FileWithRoot(*call.dd().dd, root);
  std::string entry(ien);
  if (!file || !dd::IsEntryNumber(entry) || call.globals().Data(root.Child(entry)) == 0) {
    call.Note("delete refused: no entry " + entry + " under " + std::string(root_text));
    return false;
  }
  if (const dd::FileDef* other = PointedToBy(call, *file, entry)) {
    call.Note("delete refused: entry " + entry + " of file " + file->number +
              " is still pointed to by file " + other->number);
    return false;
  }
  try {
    // Filing "@" in field .01 deletes the whole entry, not just that value.
    auth::ServerFiling().Set(file->number, ".01", entry + ",", "@").File(call.dd(), true);
  } catch (const std::runtime_error& e) {
    call.Note("delete refused: " + std::string(e.what()));
    return false;
  }
  call.Note("deleted entry " + entry + " of file " + file->number);
  return true;
}

}  // namespace zepa::rpc
