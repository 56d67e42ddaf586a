/*
 * Looks for another entry that already holds a record's values. UniqueClash works out the node
 * each once-only index would have with the changes put in, and HeldByAnother reads the globals to
 * see who is there. Neither writes anything.
 */
#include "server/dd/unique_keys.h"

namespace zepa::dd {

bool HeldByAnother(store::GlobalReader& globals, const IndexNode& node, const std::string& ien) {
  if (node.xref->kind == XrefKind::Unique) {
    std::optional<std::string> holder = globals.Get(node.ref);
    return holder && *holder != ien;
  }
  if (!node.xref->one_entry) return false;
  // The node of a regular index ends with the entry number: look at its siblings.
  store::GlobalRef values = node.ref;
  values.subscripts.pop_back();
  std::string first = globals.Order(values.Child(""), 1);
  // With siblings 5 and 9, entry 5 meets itself first and then 9, a clash; entry 7 clashes at once
  // on 5.
  if (first != ien) return !first.empty();
  return !globals.Order(values.Child(ien), 1).empty();
}

const CrossRef* UniqueClash(const RecordView& record,
                            const std::map<std::string, std::string>& changed) {
  for (const CrossRef& x : record.file().xrefs) {
    if (x.kind != XrefKind::Unique && !x.one_entry) continue;
    store::GlobalRef node = record.location().root.Child(x.name);
    bool complete = true;
    for (const std::string& f : x.fields) {
      auto it = changed.find(f);
      std::string v = it != changed.end() ? it->second : record.Internal(f);
      if (v.empty())
        complete = false;
      else
        node = node.Child(v);
    }
    // One empty value takes the record out of this index, so blanks never clash.
    if (!complete) continue;
    // HeldByAnother drops this last subscript to reach the siblings.
    if (x.kind == XrefKind::Regular) node = node.Child(record.ien());
    if (HeldByAnother(record.globals(), {&x, node, record.ien()}, record.ien())) return &x;
  }
  return nullptr;
}

}  // namespace zepa::dd
