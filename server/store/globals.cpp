/*
 * Turns reads and writes of M nodes into SQL on one table, with EncodeKey giving the byte key
 * whose order is the collation order. Get and Data ask the connection's node cache first and store
 * what they find there; the scans (Order, Siblings, NextNode, Walk) go straight to the table. Set
 * and Kill change the table first and then tell the cache, so both kinds of read agree. Order and
 * Siblings share OrderRange, which turns a reference and a direction into two exclusive key
 * bounds.
 */
#include "server/store/globals.h"

#include "server/store/collation.h"

namespace zepa::store {

namespace {

// A node and its descendants, or the descendants only.
constexpr const char* kFirstInRange =
    "SELECT key FROM globals WHERE name = ?1 AND key >= ?2 AND key < ?3 ORDER BY key LIMIT 2";
// Order uses only the key of this row; NextNode needs the value as well.
constexpr const char* kNextAfter =
    "SELECT key, value FROM globals WHERE name = ?1 AND key > ?2 AND key < ?3 "
    "ORDER BY key LIMIT 1";
constexpr const char* kRowsAfter =
    "SELECT key FROM globals WHERE name = ?1 AND key > ?2 AND key < ?3 ORDER BY key LIMIT ?4";
constexpr const char* kRowsBelow =
    "SELECT key FROM globals WHERE name = ?1 AND key > ?2 AND key < ?3 "
    "ORDER BY key DESC LIMIT ?4";
constexpr const char* kLastBelow =
    "SELECT key FROM globals WHERE name = ?1 AND key > ?2 AND key < ?3 "
    "ORDER BY key DESC LIMIT 1";

// A GlobalRef can be filled in without the parser, so its name is checked before a row is written
// under it.
void CheckName(const GlobalRef& ref) {
  if (!IsName(ref.name)) throw GlobalRefError("Bad global name: " + ref.name);
}

}  // namespace

// An absent node is cached too, as an empty optional, so asking again for a missing node costs no
// statement.
std::optional<std::string> Globals::Get(const GlobalRef& ref) {
  std::string key = EncodeKey(ref.subscripts);
  NodeCache* cache = connection_.node_cache();
  if (cache)
    if (const std::optional<std::string>* known = cache->Value(ref.name, key)) return *known;
  auto st = connection_.Prepare("SELECT value FROM globals WHERE name = ?1 AND key = ?2");
  st.BindText(1, ref.name).BindBlob(2, key);
  std::optional<std::string> value;
  if (st.Step()) value = std::string(st.Blob(0));
  if (cache) cache->KeepValue(ref.name, key, value);
  return value;
}

int Globals::Data(const GlobalRef& ref) {
  std::string key = EncodeKey(ref.subscripts);
  NodeCache* cache = connection_.node_cache();
  if (cache)
    if (const int* known = cache->Data(ref.name, key)) return *known;
  auto st = connection_.Prepare(kFirstInRange);
  st.BindText(1, ref.name).BindBlob(2, key).BindBlob(3, SubtreeEnd(key));
  int data = 0;
  if (st.Step()) {
    // The node's own key sorts first in its range, so two rows settle the answer. A first row with
    // another key is already a descendant: 10. If it is the node's own, a second row tells 11 from
    // 1. The comparison comes before the second Step, which moves off the row.
    bool value = st.Blob(0) == key;
    bool below = !value || st.Step();
    data = (value ? 1 : 0) + (below ? 10 : 0);
  }
  if (cache) cache->KeepData(ref.name, key, data);
  return data;
}

// The last subscript is the starting point and the ones before it are the parent. For ^X(1,"A")
// forward, the range runs from the end of the subtree of ^X(1,"A") to the end of that of ^X(1);
// backward, from the key of ^X(1) to that of ^X(1,"A"). An empty last subscript leaves the whole
// level open, so the scan starts at its first or last child.
Globals::Range Globals::OrderRange(const GlobalRef& ref, int direction) {
  if (ref.subscripts.empty()) throw GlobalRefError("$ORDER needs a subscripted reference");
  const std::string& last = ref.subscripts.back();
  Range r;
  for (size_t i = 0; i + 1 < ref.subscripts.size(); ++i)
    AppendSubscriptKey(r.parent, ref.subscripts[i]);
  r.low = r.parent;
  r.high = SubtreeEnd(r.parent);
  if (!last.empty()) {
    std::string own = r.parent;
    AppendSubscriptKey(own, last);
    if (direction >= 0)
      r.low = SubtreeEnd(own);  // past the node's own subtree; the range is exclusive
    else
      r.high = std::move(own);
  }
  return r;
}

std::string Globals::Order(const GlobalRef& ref, int direction) {
  const Range r = OrderRange(ref, direction);
  auto st = connection_.Prepare(direction >= 0 ? kNextAfter : kLastBelow);
  st.BindText(1, ref.name).BindBlob(2, r.low).BindBlob(3, r.high);
  // An empty string means no further sibling; Set refuses empty subscripts, so it cannot be
  // mistaken for one.
  if (!st.Step()) return "";
  // Every key in the range begins with the parent's: only the subscript after it is decoded.
  auto below = DecodeKey(st.Blob(0).substr(r.parent.size()), 1);
  return below.empty() ? "" : std::move(below.front());
}

void Globals::Siblings(const GlobalRef& ref, int direction,
                       const std::function<bool(const std::string&)>& visit) {
  // Counts rows, not siblings: 16 rows may all lie under a single sibling.
  constexpr int kRows = 16;
  Range r = OrderRange(ref, direction);
  for (;;) {
    std::vector<std::string> found;
    int rows = 0;
    {
      auto st = connection_.Prepare(direction >= 0 ? kRowsAfter : kRowsBelow);
      st.BindText(1, ref.name).BindBlob(2, r.low).BindBlob(3, r.high).BindInt(4, kRows);
      // A sibling's subtree is one run of rows, in either direction.
      while (st.Step()) {
        ++rows;
        auto below = DecodeKey(st.Blob(0).substr(r.parent.size()), 1);
        if (!below.empty() && (found.empty() || found.back() != below.front()))
          found.push_back(std::move(below.front()));
      }
    }
    // The statement is done before the visits, which may read and write.
    for (const std::string& s : found)
      if (!visit(s)) return;
    // A short batch means the range is used up. The test is on rows because a full batch can yield
    // just one sibling and still have others after it.
    if (rows < kRows) return;
    // Continues beyond the last sibling's whole subtree, so its remaining rows are skipped and it
    // is not visited twice. A full batch has at least one sibling, as each key is longer than the
    // parent's.
    std::string own = r.parent;
    AppendSubscriptKey(own, found.back());
    if (direction >= 0)
      r.low = SubtreeEnd(own);
    else
      r.high = std::move(own);
  }
}

// The lower bound is exclusive, so passing the returned node's reference as `after` steps through
// the subtree.
std::optional<GlobalNode> Globals::NextNode(const GlobalRef& after, const GlobalRef& within) {
  std::string high = SubtreeEnd(EncodeKey(within.subscripts));
  auto st = connection_.Prepare(kNextAfter);
  st.BindText(1, within.name).BindBlob(2, EncodeKey(after.subscripts)).BindBlob(3, high);
  if (!st.Step()) return std::nullopt;
  GlobalNode node{{within.name, DecodeKey(st.Blob(0))}, std::string(st.Blob(1))};
  return node;
}

// The statement stays open during the visits, and the value is a view of the current row: a visit
// that keeps it must copy it.
void Globals::Walk(const GlobalRef& within,
                   const std::function<bool(const std::vector<std::string>& subscripts,
                                            std::string_view value)>& visit) {
  std::string low = EncodeKey(within.subscripts);
  auto st = connection_.Prepare(
      "SELECT key, value FROM globals WHERE name = ?1 AND key >= ?2 AND key < ?3 ORDER BY key");
  st.BindText(1, within.name).BindBlob(2, low).BindBlob(3, SubtreeEnd(low));
  while (st.Step())
    if (!visit(DecodeKey(st.Blob(0)), st.Blob(1))) return;
}

int64_t Globals::CountChildren(const GlobalRef& ref) {
  // Starts from the empty subscript and feeds each answer back in until Order returns an empty
  // one.
  GlobalRef cursor = ref.Child("");
  int64_t n = 0;
  for (;;) {
    cursor.subscripts.back() = Order(cursor, 1);
    if (cursor.subscripts.back().empty()) return n;
    ++n;
  }
}

void Globals::Set(const GlobalRef& ref, std::string_view value) {
  CheckName(ref);
  for (const auto& s : ref.subscripts)
    if (s.empty()) throw GlobalRefError("Empty subscript in " + FormatGlobalRef(ref));
  auto st = connection_.Prepare(
      "INSERT INTO globals (name, key, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (name, key) DO UPDATE SET value = excluded.value");
  std::string key = EncodeKey(ref.subscripts);
  st.BindText(1, ref.name).BindBlob(2, key).BindBlob(3, value);
  st.Run();
  // Comes after the statement has run, so a write that throws leaves no value in the cache that
  // the table lacks.
  if (NodeCache* cache = connection_.node_cache()) cache->Wrote(ref.name, key, value);
}

void Globals::Kill(const GlobalRef& ref) {
  std::string key = EncodeKey(ref.subscripts);
  // The table and the cache drop the same half-open key range.
  std::string end = SubtreeEnd(key);
  auto st = connection_.Prepare("DELETE FROM globals WHERE name = ?1 AND key >= ?2 AND key < ?3");
  st.BindText(1, ref.name).BindBlob(2, key).BindBlob(3, end);
  st.Run();
  if (NodeCache* cache = connection_.node_cache()) cache->Removed(ref.name, key, end);
}

}  // namespace zepa::store
