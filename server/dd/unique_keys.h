// Indexes that allow each combination of values once: a unique index (root(name, values...)
// holds the entry number of the one entry with those values) or a regular index marked
// `one_entry` (root(name, values..., ien) exists for one entry at most).
#pragma once

#include <map>
#include <string>

#include "server/dd/index_nodes.h"
#include "server/dd/record_view.h"

namespace zepa::dd {

// Whether an entry other than `ien` already holds the values of `node` in an index that allows
// them once.
bool HeldByAnother(store::GlobalReader& globals, const IndexNode& node, const std::string& ien);

// The index allowing each combination once that another entry already holds for `record`'s
// values with `changed` (field number -> new internal value) put in, or null.
const CrossRef* UniqueClash(const RecordView& record,
                            const std::map<std::string, std::string>& changed);

}  // namespace zepa::dd
