/*
 * Turns an entry's stored values into the index nodes that should exist for it. Each index starts
 * from its root and name, takes one subscript per field in the order listed, and ends by placing
 * the entry number.
 */
#include "server/dd/index_nodes.h"

namespace zepa::dd {

store::GlobalRef WholeFileRoot(const Dictionary& dd, const FileDef& file) {
  const FileDef* top = &file;
  while (!top->parent.empty()) top = dd.Find(top->parent);
  return TopLevelRoot(dd, top->number);
}

std::vector<IndexNode> IndexNodes(const RecordView& record) {
  std::vector<IndexNode> nodes;
  for (const CrossRef& x : record.file().xrefs) {
    const bool whole_file = x.kind == XrefKind::WholeFile;
    store::GlobalRef ref =
        (whole_file ? WholeFileRoot(record.dictionary(), record.file()) : record.location().root)
            .Child(x.name);
    bool complete = true;
    for (const std::string& f : x.fields) {
      std::string v = record.Internal(f);
      if (v.empty()) {
        complete = false;
        break;
      }
      // Field order sets subscript order: entry 7 of file 49 named SURGERY gives
      // ^DIC(49,"B","SURGERY",7).
      ref = ref.Child(std::move(v));
    }
    if (!complete) continue;
    // Entry numbers in a subfile can repeat under different parents, so the parents' numbers go in
    // front of the entry's own.
    if (whole_file)
      for (auto p = record.location().parents.rbegin(); p != record.location().parents.rend(); ++p)
        ref = ref.Child(*p);
    if (x.kind != XrefKind::Unique)
      nodes.push_back({&x, ref.Child(record.ien()), ""});
    else
      nodes.push_back({&x, std::move(ref), record.ien()});
  }
  return nodes;
}

}  // namespace zepa::dd
