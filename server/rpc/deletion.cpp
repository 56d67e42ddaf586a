/*
 * Deletes one entry that a client names by its file's global root and its number. DeleteEntry
 * resolves the root to a dictionary file, holds that file to a fixed list, makes sure the entry
 * exists, looks for indexed pointers to it, and only then files "@" in its name field, which
 * deletes the whole entry. A refusal notes its reason through the call and returns false, so the
 * caller itself learns only yes or no.
 */
#include "server/rpc/deletion.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "common/dd_numbers.h"
#include "server/auth/server_filing.h"
#include "server/dd/iens.h"

namespace zepa::rpc {
namespace {

// The files the windows delete entries from: teams and positions with their histories, staff
// and preceptor assignments, and patients' team and position assignments. Accounts, patients
// and the rest are never deleted through this procedure.
constexpr std::string_view kDeletable[] = {dd_numbers::team::kFile,
                                           dd_numbers::team_history::kFile,
                                           dd_numbers::team_position::kFile,
                                           dd_numbers::position_history::kFile,
                                           dd_numbers::position_assignment_history::kFile,
                                           dd_numbers::preceptor_assignment_history::kFile,
                                           dd_numbers::team_assignment::kFile,
                                           dd_numbers::position_assignment::kFile};

// Roots are compared as parsed references, not as text, so spellings that parse alike match. Files
// without a root are skipped before parsing.
const dd::FileDef* FileWithRoot(const dd::Dictionary& dd, const store::GlobalRef& root) {
  for (const dd::FileDef& f : dd.files())
    if (!f.root.empty() && store::ParseGlobalRoot(f.root) == root) return &f;
  return nullptr;
}

bool Deletable(const dd::FileDef& file) {
  return std::find(std::begin(kDeletable), std::end(kDeletable), file.number) !=
         std::end(kDeletable);
}

}  // namespace

const dd::FileDef* PointedToBy(AppCall& call, const dd::FileDef& file, const std::string& ien) {
  const dd::Dictionary& dd = *call.dd().dd;
  for (const dd::FileDef& other : dd.files()) {
    if (other.root.empty()) continue;
    for (const dd::CrossRef& x : other.xrefs) {
      // An index is usable only when its first field is the pointer, because the lookup below puts
      // the entry number directly after the index name.
      const dd::Field* first = other.FindField(x.fields.front());
      if (!first || first->type != dd::FieldType::Pointer || first->points_to != file.number)
        continue;
      // For index "C" and entry 7 this asks about the node root,"C",7. Data is nonzero when the
      // node has a value or anything beneath it, so one question per index replaces a walk through
      // the pointing entries.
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
  // A well-formed root that belongs to no file gives null here and gets the "no entry" refusal
  // further down.
  const dd::FileDef* file = FileWithRoot(*call.dd().dd, root);
  if (file && !Deletable(*file)) {
    call.Note("delete refused: entries of file " + file->number + " are not deleted here");
    return false;
  }
  std::string entry(ien);
  // The order matters: file must be known, and the client's text must have the form of an entry
  // number, before it becomes a subscript.
  if (!file || !dd::IsEntryNumber(entry) || call.globals().Data(root.Child(entry)) == 0) {
    call.Note("delete refused: no entry " + entry + " under " + std::string(root_text));
    return false;
  }
  if (const dd::FileDef* other = PointedToBy(call, *file, entry)) {
    call.Note("delete refused: entry " + entry + " of file " + file->number +
              " is still pointed to by file " + other->number);
    return false;
  }
  // The filer takes the entry as "12," for entry 12. Its own refusals arrive as runtime_error and
  // become a note and false, like the earlier ones.
  try {
    auth::ServerFiling()
        .Set(file->number, dd_numbers::kNameField, entry + ",", "@")
        .File(call.dd(), true);
  } catch (const std::runtime_error& e) {
    call.Note("delete refused: " + std::string(e.what()));
    return false;
  }
  call.Note("deleted entry " + entry + " of file " + file->number);
  return true;
}

}  // namespace zepa::rpc
