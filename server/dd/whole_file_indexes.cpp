/*
 * Fills in indexes that an existing database lacks. BuildMissingIndexes goes through the
 * dictionary's whole-file indexes, skips those already marked and hands the others to Build, which
 * files their nodes in batches; the primary-care gaps follow with a builder of their own. A mark
 * is written only once its index is complete, so a run that is cut short leaves none and the next
 * run builds that index from the start.
 */
#include "server/dd/whole_file_indexes.h"

#include <stdexcept>

#include "server/dd/fm_date.h"
#include "server/dd/index_nodes.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace zepa::dd {
namespace {

// Counts parent entries, not nodes: a transaction grows with the subentries these parents have.
constexpr size_t kParentsPerTransaction = 5000;

store::GlobalRef Mark(const std::string& file, const std::string& index) {
  return {"ZEPA", {"INDEX", file, index}};
}

// Sets the nodes of index `x` for every entry of the subfile `file`, whose parent is a top-level
// file, a few thousand parent entries to a transaction; then marks the index as built.
void Build(store::Connection& connection, const Dictionary& dd, const FileDef& file,
           const CrossRef& x) {
  const FileDef& parent = *dd.Find(file.parent);
  if (!parent.parent.empty())
    throw std::logic_error("whole-file index " + x.name + " of file " + file.number +
                           " is more than one level down");
  store::Globals globals(connection);
  const FmDate today = ClockNow(false);
  std::optional<std::string> from;
  for (bool more = true; more;) {
    store::Transaction t(connection);
    size_t parents = 0;
    more = false;
    EntryNumbers(
        globals, TopLevelRoot(dd, parent.number), false, from, [&](const std::string& parent_ien) {
          // Returning false ends the scan with `from` still at the last parent done, where the
          // next transaction resumes. 12,000 parents take three transactions: 5000, 5000 and 2000.
          if (parents++ == kParentsPerTransaction) return !(more = true);
          from = parent_ien;
          std::optional<FileLocation> where = Locate(dd, file, {parent_ien});
          EntryNumbers(globals, where->root, false, std::nullopt, [&](const std::string& ien) {
            // The comparison is by address, so `x` must be the dictionary's own element; a copy
            // would match no node.
            for (const IndexNode& n : IndexNodes(RecordView(dd, globals, *where, ien, today)))
              if (n.xref == &x) globals.Set(n.ref, n.value);
            return true;
          });
          return true;
        });
    // The mark commits together with the last batch, so it cannot exist without the nodes.
    if (!more) globals.Set(Mark(file.number, x.name), "1");
    t.Commit();
  }
}

}  // namespace

std::vector<std::string> BuildMissingIndexes(store::Database& db, const Dictionary& dd) {
  std::vector<std::string> built;
  store::Database::Lease lease = db.Acquire();
  store::Globals globals(*lease);
  for (const FileDef& file : dd.files())
    for (const CrossRef& x : file.xrefs)
      if (x.kind == XrefKind::WholeFile && !globals.Get(Mark(file.number, x.name))) {
        Build(*lease, dd, file, x);
        built.push_back(file.number + " " + x.name);
      }
  // Kept from the patients' assignments rather than from one entry's fields.
  if (const store::GlobalRef mark = Mark("404.43", kPrimaryCareGaps); !globals.Get(mark)) {
    // The mark is set in a later transaction, so a stop between the two makes the next run repeat
    // this build.
    BuildPrimaryCareGaps(*lease, dd);
    store::Transaction t(*lease);
    globals.Set(mark, "1");
    t.Commit();
    built.push_back(std::string("404.43 ") + kPrimaryCareGaps);
  }
  return built;
}

}  // namespace zepa::dd
