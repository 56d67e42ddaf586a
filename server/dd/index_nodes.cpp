/*
 * Computes the index nodes for a record by adding its field values as subscripts, in the order
 * each cross-reference names them.
 */
#include "server/dd/index_nodes.h"

namespace zepa::dd {

std::vector<IndexNode> IndexNodes(const RecordView& record) {
  std::vector<IndexNode> nodes;
  for (const CrossRef& x : record.file().xrefs) {
    store::GlobalRef ref = record.location().root.Child(x.name);
    bool complete = true;
    for (const std::string& f : x.fields) {
      std::string v = record.Internal(f);
      if (v.empty()) {
        complete = false;
        break;
      }
      ref = ref.Child(std::move(v));
    }
    if (!complete) continue;
    // Under a regular index the entry number is a subscript, so several entries can share a value.
    if (x.kind == XrefKind::Regular)
      nodes.push_back({&x, ref.Child(record.ien()), ""});
    else
      nodes.push_back({&x, std::move(ref), record.ien()});
  }
  return nodes;
}

}  // namespace zepa::dd
