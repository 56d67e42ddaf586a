// Indexes that allow each combination of values once (XrefKind::Unique): root(name, values...)
// holds the entry number of the one entry with those values.
#pragma once

#include <map>
#include <string>

#include "server/dd/record_view.h"

namespace zepa::dd {

// The unique index that another entry already holds for `record`'s values with `changed`
// (field number -> new internal value) put in, or null.
const CrossRef* UniqueClash(const RecordView& record,
                            const std::map<std::string, std::string>& changed);

}  // namespace zepa::dd
