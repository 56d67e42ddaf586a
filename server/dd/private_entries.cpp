/*
 * Decides whether a stored query must be kept from a user, by its access code and its owner. The
 * constructor locates the query file once; a node reference is then reduced to an entry number
 * under that file's root, and the entry is read to apply the rule.
 */
#include "server/dd/private_entries.h"

#include <algorithm>

#include "common/dd_numbers.h"
#include "server/dd/iens.h"

namespace zepa::dd {
namespace {

constexpr std::string_view kQueries = dd_numbers::query_template::kFile;
constexpr std::string_view kPublic = "2";  // ACCESS (.03) of a query every user may run

}  // namespace

bool HiddenFrom(const RecordView& entry, std::string_view duz) {
  // An empty access code counts as private too, since only "2" opens an entry to others.
  return entry.file().number == kQueries && entry.Exists() &&
         entry.Internal(dd_numbers::query_template::kAccess) != kPublic &&
         entry.Internal(dd_numbers::query_template::kOwner) != duz;
}

PrivateEntries::PrivateEntries(const Dictionary& dd) : dd_(dd) {
  if (const FileDef* queries = dd.Find(kQueries)) queries_ = Locate(dd, *queries, {});
}

bool PrivateEntries::Hidden(store::GlobalReader& globals, const store::GlobalRef& ref,
                            std::string_view duz) const {
  if (!queries_) return false;
  const store::GlobalRef& root = queries_->root;
  const size_t depth = root.subscripts.size();
  // The length test must come before std::equal, which would otherwise read past a shorter
  // reference. With a root of one subscript, the second must be an entry number.
  if (ref.name != root.name || ref.subscripts.size() <= depth ||
      !std::equal(root.subscripts.begin(), root.subscripts.end(), ref.subscripts.begin()) ||
      !IsEntryNumber(ref.subscripts[depth]))
    return false;
  return HiddenEntry(globals, root, ref.subscripts[depth], duz);
}

bool PrivateEntries::HiddenEntry(store::GlobalReader& globals, const store::GlobalRef& root,
                                 const std::string& ien, std::string_view duz) const {
  return queries_ && root == queries_->root &&
         HiddenFrom(RecordView(dd_, globals, *queries_, ien, ClockNow(false)), duz);
}

}  // namespace zepa::dd
