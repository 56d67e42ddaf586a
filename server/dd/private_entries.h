// Entries only their owner may read, whichever procedure reads them: a private query (404.95
// with ACCESS "1", PRIVATE) belongs to the user who saved it. The generic readers (lister,
// finders, gets, the screens clients send, "SC GLOBAL NODE") pass such an entry by as if it
// were not there, as the query procedures do.
#pragma once

#include <optional>
#include <string_view>

#include "server/dd/dictionary.h"
#include "server/dd/record_view.h"
#include "server/store/global_reader.h"
#include "server/store/global_ref.h"

namespace zepa::dd {

// True when `entry` is another user's private entry for user `duz`.
bool HiddenFrom(const RecordView& entry, std::string_view duz);

// The same rule for the nodes clients name, with the file's place looked up once.
class PrivateEntries {
 public:
  explicit PrivateEntries(const Dictionary& dd);
  // True when `ref` lies within another user's private entry (its own nodes, not the file's
  // indexes).
  bool Hidden(store::GlobalReader& globals, const store::GlobalRef& ref,
              std::string_view duz) const;
  // True when entry `ien` of the file whose entries lie under `root` is such an entry.
  bool HiddenEntry(store::GlobalReader& globals, const store::GlobalRef& root,
                   const std::string& ien, std::string_view duz) const;

 private:
  const Dictionary& dd_;
  std::optional<FileLocation> queries_;
};

}  // namespace zepa::dd
