/*
 * Builds a throwaway database and fills it by writing global nodes directly, without the filer and
 * its checks. The constructor opens the database, takes one connection and hangs both the globals
 * and the call context on it, so the procedures under test see what the fixture wrote. Put turns
 * field numbers into nodes and pieces through the dictionary and adds the index nodes, and Seed is
 * a fixed series of such calls. Tests call Seed themselves, as the constructor leaves the database
 * without entries. The remaining helpers build request lists and take result lines apart.
 */
#include "dd_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/piece.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/index_nodes.h"
#include "server/dd/record_view.h"
#include "server/store/transaction.h"

namespace zepa::dd::test {

// Quotes inside the name are not doubled, so the name must not contain any.
std::string Q(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

wire::Param List(std::vector<std::pair<std::string, std::string>> entries) {
  wire::Param p;
  p.kind = wire::Kind::List;
  p.value = ".DDR";
  // An empty value is replaced by the wire's marker for an empty list value. The subscripts go in
  // as given, so a string subscript needs Q first.
  for (auto& [sub, value] : entries)
    p.list.emplace_back(std::move(sub),
                        value.empty() ? std::string(1, wire::kEmptyListValue) : std::move(value));
  return p;
}

DdTest::DdTest() {
  // mkdtemp writes the final name over the six X's, so this must be a writable array and not a
  // pointer to a literal.
  char tmpl[] = "/tmp/zepa-dd-XXXXXX";
  dir_ = mkdtemp(tmpl);
  db_ = std::make_unique<store::Database>(dir_ + "/dd.db");
  lease_ = std::make_unique<store::Database::Lease>(db_->Acquire());
  globals_ = std::make_unique<store::Globals>(**lease_);
  // Today is a fixed date, which keeps results that depend on active dates the same on every run.
  ctx_ = std::make_unique<DdContext>(DdContext{.connection = **lease_,
                                               .caller = {.duz = "1", .holds_key = {}, .locks = {}},
                                               .today = ParseInternalDate(kToday)});
  // Comes last because it writes into the context; until then holds_key is an empty function that
  // cannot be called.
  HoldKeys({kSetupKey, kDeleteKey});
}

DdTest::~DdTest() {
  // Released in the reverse order of construction: the context and the globals use the leased
  // connection, and the lease belongs to the database. The directory goes once the database object
  // is gone.
  ctx_.reset();
  globals_.reset();
  lease_.reset();
  db_.reset();
  std::filesystem::remove_all(dir_);
}

void DdTest::HoldKeys(std::vector<std::string> keys) {
  keys_ = std::move(keys);
  // The function looks in keys_ at the time of the call, so it must not outlive the fixture. A new
  // list replaces the old one, and an empty list leaves the caller without keys.
  ctx_->caller.holds_key = [this](std::string_view key) {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  };
}

// Fields not named keep what their node already holds. A failed ASSERT leaves only this function,
// so the caller goes on with its next Put.
void DdTest::Put(std::string_view file, const std::string& ien,
                 const std::map<std::string, std::string>& values,
                 const std::vector<std::string>& parents) {
  const Dictionary& dd = StandardDictionary();
  const FileDef* def = dd.Find(file);
  ASSERT_NE(def, nullptr) << file;
  auto location = Locate(dd, *def, parents);
  ASSERT_TRUE(location.has_value());
  RecordView record(dd, globals(), *location, ien, *ctx().today);
  for (const auto& [number, value] : values) {
    const Field* f = def->FindField(number);
    ASSERT_NE(f, nullptr) << file << " " << number;
    store::GlobalRef node = record.Entry().Child(f->node);
    std::vector<std::string> p = Pieces(globals().Get(node).value_or(""), "^");
    // Pieces count from 1 and the vector from 0. Setting piece 4 to X on a node "A^B" first widens
    // it to four pieces and then stores "A^B^^X".
    if (static_cast<int>(p.size()) < f->piece) p.resize(f->piece);
    p[f->piece - 1] = value;
    globals().Set(node, Join(p, "^"));
  }
  // The index nodes are made from the record, so the values must be stored first. Nodes of earlier
  // values are not removed, which makes Put fit for new entries rather than for changing an
  // indexed value.
  for (const IndexNode& n : IndexNodes(record)) globals().Set(n.ref, n.value);
}

std::optional<std::string> DdTest::Node(std::string_view reference) {
  return globals().Get(store::ParseGlobalRef(reference));
}

int DdTest::Data(std::string_view reference) {
  return globals().Data(store::ParseGlobalRef(reference));
}

// Teams 1-3 (3 inactive since 2024), their histories, positions 1-3 of team 1 (3 a resident
// position, precepted by 1), staff, patients 1-2 with patient 1 on team 1 in position 1.
void DdTest::Seed() {
  // All the entries below are written in this one transaction and are kept by the Commit at the
  // end, so new ones belong before it.
  store::Transaction one_commit(ctx().connection);
  Put("4", "1", {{".01", "ZEPA MEDICAL CENTER"}});
  Put("49", "1", {{".01", "MEDICINE"}});
  Put("49", "2", {{".01", "MENTAL HEALTH"}});
  Put("403.47", "1", {{".01", "PRIMARY CARE"}});
  Put("403.47", "2", {{".01", "SPECIALTY"}});
  Put("403.44", "1", {{".01", "NEW TEAM"}});
  // Entries of 403.441 are numbered within their parent, so each of the three parents has its own
  // entry 1.
  Put("403.441", "1", {{".01", "ZM1"}}, {"1"});
  Put("403.44", "2", {{".01", "POSITION DEFINITION"}});
  Put("403.441", "1", {{".01", "ZM3"}}, {"2"});
  Put("403.44", "3", {{".01", "OLD REASON"}, {".02", "1"}});
  Put("403.441", "1", {{".01", "ZM1"}}, {"3"});
  Put("403.46", "1", {{".01", "PHYSICIAN-ATTENDING"}});
  Put("403.46", "2", {{".01", "RESIDENT"}, {".04", "1"}});
  Put("200", "1", {{".01", "ZEPA,USER"}, {"1", "ZU"}});
  Put("200", "2", {{".01", "DOCTOR,ALPHA"}, {"1", "DA"}, {"8", "PHYSICIAN"}});
  Put("200", "3", {{".01", "RESIDENT,BETA"}, {"1", "RB"}});
  Put("44", "1", {{".01", "ALPHA CLINIC"}, {"2", "C"}, {"3", "1"}});
  Put("44", "2", {{".01", "WARD 7 LOCATION"}, {"2", "W"}});

  Put("404.51", "1",
      {{".01", "ALPHA TEAM"},
       {".02", "555-0100"},
       {".03", "1"},
       {".05", "1"},
       {".06", "1"},
       {".07", "1"},
       {".08", "10"},
       {".1", "0"}});
  Put("404.51", "2",
      {{".01", "BRAVO TEAM"},
       {".03", "2"},
       {".05", "0"},
       {".06", "2"},
       {".07", "1"},
       {".08", "5"}});
  Put("404.51", "3", {{".01", "CHARLIE TEAM"}, {".03", "1"}, {".06", "1"}, {".07", "1"}});
  Put("404.58", "1", {{".01", "1"}, {".02", "3200101"}, {".03", "1"}, {".04", "1"}});
  Put("404.58", "2", {{".01", "2"}, {".02", "3200101"}, {".03", "1"}, {".04", "1"}});
  Put("404.58", "3", {{".01", "3"}, {".02", "3200101"}, {".03", "1"}, {".04", "1"}});
  // The later entry of team 3 decides: active from 3200101, inactive from 3240101, and the
  // fixture's today is 3250615.
  Put("404.58", "4", {{".01", "3"}, {".02", "3240101"}, {".03", "0"}});

  Put("404.57", "1",
      {{".01", "DOCTOR ONE"},
       {".02", "1"},
       {".03", "1"},
       {".04", "1"},
       {".08", "3"},
       {".09", "1"},
       {".12", "1"}});
  Put("404.57", "2", {{".01", "NURSE ONE"}, {".02", "1"}, {".03", "1"}, {".04", "0"}});
  Put("404.57", "3", {{".01", "RESIDENT ONE"}, {".02", "1"}, {".03", "2"}, {".04", "1"}});
  for (std::string p : {"1", "2", "3"})
    Put("404.59", p, {{".01", p}, {".02", "3200101"}, {".03", "1"}, {".04", "2"}});
  Put("404.52", "1", {{".01", "1"}, {".02", "3200101"}, {".03", "2"}, {".04", "1"}});
  // Positions 1 and 3 get a person here; position 2 gets none, which leaves a vacant one to test
  // with.
  Put("404.52", "2", {{".01", "3"}, {".02", "3200101"}, {".03", "3"}, {".04", "1"}});
  Put("404.53", "1", {{".01", "3"}, {".02", "3200101"}, {".04", "1"}, {".06", "1"}});

  Put("2", "1", {{".01", "PATIENT,ONE"}, {".03", "2500101"}, {".09", "000001234"}});
  Put("2", "2", {{".01", "PATIENT,TWO"}, {".03", "2600202"}, {".09", "000005678"}});
  Put("2.001", "1", {{".01", "1"}, {".03", "3240101"}}, {"1"});
  Put("404.42", "1", {{".01", "1"}, {".02", "3240101"}, {".03", "1"}, {".08", "1"}});
  Put("404.43", "1", {{".01", "1"}, {".02", "1"}, {".03", "3240101"}, {".05", "1"}});
  one_commit.Commit();
}

std::vector<std::string> ErrorNumbers(const Lines& result) {
  std::vector<std::string> numbers;
  auto begin = std::find(result.begin(), result.end(), "[BEGIN_diERRORS]");
  // Without an errors section the loop starts at the end of the result and the list stays empty.
  for (auto it = begin == result.end() ? begin : begin + 1;
       it != result.end() && *it != "[END_diERRORS]";) {
    numbers.push_back(Piece(*it, "^", 1));
    // Pieces 2 and 6 of an error's first line count the lines that follow it, and an empty piece
    // counts as 0. With 1 and 2 there, three lines are skipped and the iterator moves four. The
    // minimum stops it at the end of a result that is cut short.
    int skip = std::atoi(Piece(*it, "^", 2).c_str()) + std::atoi(Piece(*it, "^", 6).c_str());
    it += 1 + std::min<long>(skip, result.end() - it - 1);
  }
  return numbers;
}

Lines Section(const Lines& result, const std::string& begin, const std::string& end) {
  auto b = std::find(result.begin(), result.end(), begin);
  if (b == result.end()) return {};
  // Without the closing line the section runs to the end of the result.
  auto e = std::find(b + 1, result.end(), end);
  return Lines(b + 1, e);
}

}  // namespace zepa::dd::test
