// The index nodes an entry's values make. A regular index is root(name, value..., ien) = "";
// a unique one is root(name, value...) = ien. An index whose fields are not all filled makes
// no node.
#pragma once

#include <string>
#include <vector>

#include "server/dd/record_view.h"

namespace zepa::dd {

struct IndexNode {
  const CrossRef* xref;
  store::GlobalRef ref;
  std::string value;
  bool operator==(const IndexNode& o) const { return ref == o.ref && value == o.value; }
};

// The root that holds a subfile's whole-file indexes: its top-level file's.
store::GlobalRef WholeFileRoot(const Dictionary& dd, const FileDef& file);

// The nodes of every index of the record's file, from the record's stored values.
std::vector<IndexNode> IndexNodes(const RecordView& record);

}  // namespace zepa::dd
