/*
 * Builds the index node that the record would have after the change and checks who holds it,
 * without writing anything.
 */
#include "server/dd/unique_keys.h"

namespace zepa::dd {

const CrossRef* UniqueClash(const RecordView& record,
                            const std::map<std::string, std::string>& changed) {
  for (const CrossRef& x : record.file().xrefs) {
    if (x.kind != XrefKind::Unique) continue;
    store::GlobalRef node = record.location().root.Child(x.name);
    bool complete = true;
    for (const std::string& f : x.fields) {
      auto it = changed.find(f);
      // A changed value wins even when it is empty, which leaves the combination incomplete.
      std::string v = it != changed.end() ? it->second : record.Internal(f);
      if (v.empty())
        complete = false;
      else
        node = node.Child(v);
    }
    // A combination with an empty value is not looked up, so it can't clash.
    if (!complete) continue;
    std::optional<std::string> holder = record.globals().Get(node);
    // The record's own number is no clash: filing the same value again is allowed.
    if (holder && *holder != record.ien()) return &x;
  }
  return nullptr;
}

}  // namespace zepa::dd
