/*
 * Stores and loads report definitions and queries, each split between a dictionary entry and
 * numbered nodes of "^" pieces beside it. Definition and Load gather both halves into one struct,
 * while Save and Delete change both halves of a query inside one transaction. ReadQueryText and
 * QueryRecordLines handle the text form of a query and do not touch the store. The piece order
 * used when nodes are written has to match the order in which they are read, because nothing in a
 * node names its pieces.
 */
#include "server/rpc/report_records.h"

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/server_filing.h"
#include "server/dd/record_view.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

const std::string kPlace = "ZEPA";

// Readers and writers both get the node from here, so they agree on where the parts lie:
// ^SD(404.92,7,"ZEPA") for definition 7.
store::GlobalRef Parts(const dd::Dictionary& dd, std::string_view file, const std::string& ien) {
  return dd::TopLevelRoot(dd, file).Child(ien).Child(kPlace);
}

// The values of the numbered nodes under `ref`, in order.
std::vector<std::string> Numbered(store::Globals& g, const store::GlobalRef& ref) {
  std::vector<std::string> out;
  // The empty subscript starts the walk before the first node, and an empty result ends it. Gaps
  // in the numbering are passed over, and a node without a value of its own still adds an empty
  // string.
  for (std::string n = g.Order(ref.Child(""), 1); !n.empty(); n = g.Order(ref.Child(n), 1))
    out.push_back(g.Get(ref.Child(n)).value_or(""));
  return out;
}

void WriteNumbered(store::Globals& g, const store::GlobalRef& ref,
                   const std::vector<std::string>& values) {
  // The old nodes go first: writing two values over three would otherwise leave node 3 behind, and
  // Numbered would read it back as part of the new list. An empty list leaves no nodes at all.
  g.Kill(ref);
  for (size_t i = 0; i < values.size(); ++i) g.Set(ref.Child(std::to_string(i + 1)), values[i]);
}

// `file` has to be one the dictionary knows, since both look-up results are dereferenced directly;
// the callers here pass dd_numbers constants.
dd::RecordView View(dd::DdContext& ctx, store::Globals& g, std::string_view file,
                    const std::string& ien) {
  const dd::Dictionary& dict = *ctx.dd;
  return dd::RecordView(dict, g, *dd::Locate(dict, *dict.Find(file), {}), ien, ctx.Today());
}

// Accepts digits without a leading zero: "12" passes, while "", "0", "012" and "+1" do not.
// Definition and Load ask this before they build a reference from the number, so other text counts
// as an entry that does not exist.
bool IsNumber(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
         text.front() != '0';
}

}  // namespace

// The pointer leads into `files`, so it holds only while the definition lives and that vector is
// unchanged. The first entry of the kind wins.
const ReportFile* ReportDefinition::FindFile(const std::string& kind) const {
  for (const ReportFile& f : files)
    if (f.kind == kind) return &f;
  return nullptr;
}

bool ReportDefinition::HasField(const std::string& field) const {
  for (const ReportField& f : fields)
    if (f.name == field) return true;
  return false;
}

// The first field of that name wins. A field stored with an empty value gives the same answer as a
// missing one.
std::string Query::Field(const std::string& field) const {
  for (const auto& [name, value] : fields)
    if (name == field) return value;
  return {};
}

// Returns copies in the order the query holds them; none of that kind gives an empty vector.
std::vector<QuerySelection> Query::Of(const std::string& kind) const {
  std::vector<QuerySelection> out;
  for (const QuerySelection& s : selections)
    if (s.kind == kind) out.push_back(s);
  return out;
}

// Built at the first call and kept until the program ends, so the pointers FindSelectionKind hands
// out stay good.
const std::vector<SelectionKind>& SelectionKinds() {
  static const std::vector<SelectionKind> kinds = {{"DIVISION", dd_numbers::institution::kFile},
                                                   {"TEAM", dd_numbers::team::kFile},
                                                   {"PRACTITIONER", dd_numbers::new_person::kFile},
                                                   {"ROLE", dd_numbers::standard_position::kFile},
                                                   {"CLINIC", dd_numbers::hospital_location::kFile},
                                                   {"USERCLASS", dd_numbers::user_class::kFile}};
  return kinds;
}

// The comparison is exact, case included; an unknown kind gives nullptr, which the caller has to
// check for.
const SelectionKind* FindSelectionKind(const std::string& kind) {
  for (const SelectionKind& k : SelectionKinds())
    if (kind == k.kind) return &k;
  return nullptr;
}

// Gives nothing for a malformed number or a missing entry. An entry without parts is still
// returned, with empty sorts, fields and files.
std::optional<ReportDefinition> ReportRecords::Definition(const std::string& ien) {
  if (!IsNumber(ien)) return std::nullopt;
  dd::RecordView v = View(ctx_, globals_, dd_numbers::report_definition::kFile, ien);
  if (!v.Exists()) return std::nullopt;
  ReportDefinition def{.ien = ien, .name = v.Internal(dd_numbers::report_definition::kName)};
  def.description = v.Text(*v.file().FindField(dd_numbers::report_definition::kDescription));
  store::GlobalRef parts = Parts(*ctx_.dd, dd_numbers::report_definition::kFile, ien);
  def.sorts = Numbered(globals_, parts.Child("SORT"));
  // All four members are set from the node, so the "YES" and "NO" defaults of ReportField do not
  // apply to a loaded field.
  for (const std::string& l : Numbered(globals_, parts.Child("FIELD")))
    def.fields.push_back({Piece(l, "^", 1), Piece(l, "^", 2), Piece(l, "^", 3), Piece(l, "^", 4)});
  for (const std::string& l : Numbered(globals_, parts.Child("FILE")))
    def.files.push_back({Piece(l, "^", 1), Piece(l, "^", 2), Piece(l, "^", 3)});
  return def;
}

void WriteDefinitionParts(store::Globals& g, const dd::Dictionary& dd,
                          const ReportDefinition& def) {
  store::GlobalRef parts = Parts(dd, dd_numbers::report_definition::kFile, def.ien);
  WriteNumbered(g, parts.Child("SORT"), def.sorts);
  std::vector<std::string> fields, files;
  for (const ReportField& f : def.fields)
    fields.push_back(Join({f.name, f.flag1, f.flag2, f.default_value}, "^"));
  for (const ReportFile& f : def.files) files.push_back(Join({f.kind, f.second, f.rule}, "^"));
  WriteNumbered(g, parts.Child("FIELD"), fields);
  WriteNumbered(g, parts.Child("FILE"), files);
}

std::optional<Query> ReportRecords::Load(const std::string& ien) {
  if (!IsNumber(ien)) return std::nullopt;
  dd::RecordView v = View(ctx_, globals_, dd_numbers::query_template::kFile, ien);
  if (!v.Exists()) return std::nullopt;
  Query q{.ien = ien,
          .name = v.Internal(dd_numbers::query_template::kName),
          .owner = v.Internal(dd_numbers::query_template::kOwner),
          .access = v.Internal(dd_numbers::query_template::kAccess),
          .report = v.Internal(dd_numbers::query_template::kReport),
          .saved = v.Internal(dd_numbers::query_template::kDateLastSaved)};
  // The query stores only the numbers of its owner and report. Their names are looked up at each
  // load, so they follow a change of name in those files.
  q.owner_name =
      v.Other(dd_numbers::new_person::kFile, q.owner).Internal(dd_numbers::new_person::kName);
  q.report_name = v.Other(dd_numbers::report_definition::kFile, q.report)
                      .Internal(dd_numbers::report_definition::kName);
  q.description = v.Text(*v.file().FindField(dd_numbers::query_template::kDescription));
  store::GlobalRef parts = Parts(*ctx_.dd, dd_numbers::query_template::kFile, ien);
  for (const std::string& l : Numbered(globals_, parts.Child("FIELD")))
    q.fields.emplace_back(Piece(l, "^", 1), Piece(l, "^", 2));
  for (const std::string& l : Numbered(globals_, parts.Child("SEL")))
    q.selections.push_back({Piece(l, "^", 1), Piece(l, "^", 2), Piece(l, "^", 3)});
  return q;
}

std::string ReportRecords::Save(const Query& q, const std::string& now) {
  // One transaction spans the filing and the parts, so that the entry and its fields and
  // selections are committed together.
  store::Transaction tx(ctx_.connection);
  const bool added = q.ien == "+1";
  // A new query is filed as "+1,", an existing one, say 57, as "57,".
  const std::string iens = added ? "+1," : q.ien + ",";
  auth::ServerFiling filing;
  filing.Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kName, iens, q.name)
      .Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kOwner, iens, q.owner)
      .Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kAccess, iens, q.access)
      .Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kReport, iens, q.report)
      .Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kDateLastSaved, iens,
           now);
  // An emptied description has to be deleted with "@", or the old text would stay on an existing
  // query. A new query has none to delete.
  if (!q.description.empty())
    filing.Text(dd_numbers::query_template::kFile, dd_numbers::query_template::kDescription, iens,
                q.description);
  else if (!added)
    filing.Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kDescription, iens,
               "@");
  // The filing runs under the server's context but takes over the caller's `today`, so both work
  // with the same date.
  dd::DdContext server = auth::ServerContext(ctx_.connection);
  server.today = ctx_.today;
  std::map<std::string, std::string> numbers = filing.File(server);
  // The filing returns the number given to each placeholder: with "+1" mapped to "57", 57 is the
  // number used from here on. A missing "+1" makes at() throw before the commit.
  const std::string ien = added ? numbers.at("+1") : q.ien;
  // Has to follow the filing, because the parts of a new query lie under a number that is not
  // known before it.
  WriteQueryParts(globals_, *ctx_.dd, ien, q);
  tx.Commit();
  return ien;
}

// Filing "@" as the name removes the entry. The parts are not in the dictionary, so they are
// killed separately, within the same transaction.
void ReportRecords::Delete(const std::string& ien) {
  store::Transaction tx(ctx_.connection);
  dd::DdContext server = auth::ServerContext(ctx_.connection);
  auth::ServerFiling()
      .Set(dd_numbers::query_template::kFile, dd_numbers::query_template::kName, ien + ",", "@")
      .File(server);
  globals_.Kill(Parts(*ctx_.dd, dd_numbers::query_template::kFile, ien));
  tx.Commit();
}

// The number is passed on its own because q.ien is still "+1" when Save writes a new query. Like
// WriteDefinitionParts, this leaves the transaction to the caller.
void WriteQueryParts(store::Globals& g, const dd::Dictionary& dd, const std::string& ien,
                     const Query& q) {
  std::vector<std::string> fields, selections;
  for (const auto& [name, value] : q.fields) fields.push_back(name + "^" + value);
  for (const QuerySelection& s : q.selections)
    selections.push_back(Join({s.name, s.kind, s.ien}, "^"));
  store::GlobalRef parts = Parts(dd, dd_numbers::query_template::kFile, ien);
  WriteNumbered(g, parts.Child("FIELD"), fields);
  WriteNumbered(g, parts.Child("SEL"), selections);
}

// No value means success. Description lines, fields and selections are appended to `q`, so it
// should come in empty; after a refusal it is unchanged.
std::optional<std::string> ReadQueryText(const std::vector<std::string>& lines, Query& q) {
  if (lines.size() < 2) return "The query text has no header lines.";
  const std::string& first = lines[0];
  const std::string& second = lines[1];
  // A "^" inside the name shows up only as a piece too many: "A^B^10^1^5" has five, and reading it
  // would shift the owner, access and report by one.
  if (Pieces(first, "^").size() > 4 || Pieces(second, "^").size() > 4)
    return "The query name may not contain \"^\".";
  q.name = Piece(first, "^", 1);
  q.owner = Piece(first, "^", 2);
  q.access = Piece(first, "^", 3);
  q.report = Piece(first, "^", 4);
  q.ien = Piece(second, "^", 1);
  q.owner_name = Piece(second, "^", 2);
  // Piece 3, the word for the access, is passed over, since the access code has already come from
  // the first line.
  q.report_name = Piece(second, "^", 4);
  std::string section;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // Between sections, lines other than the three headings are ignored. Inside a section a
    // heading is ordinary content until "$$END", so a description may contain the line "[Fields]".
    if (section.empty()) {
      if (l == "[Description]" || l == "[Fields]" || l == "[Selections]") section = l;
      continue;
    }
    if (l == "$$END") {
      section.clear();
    } else if (section == "[Description]") {
      q.description.push_back(l);
    } else if (section == "[Fields]") {
      // Only the first "^" separates, so "A^1^2" gives the name "A" and the value "1^2"; a line
      // without one gives an empty value.
      q.fields.emplace_back(Piece(l, "^", 1), l.find('^') == std::string::npos
                                                  ? std::string()
                                                  : l.substr(l.find('^') + 1));
    } else {
      q.selections.push_back({Piece(l, "^", 1), Piece(l, "^", 2), Piece(l, "^", 3)});
    }
  }
  return std::nullopt;
}

// Headings and end marks are written for empty sections too, so a query without description,
// fields and selections still gives eight lines. Access "2" reads PUBLIC, and every other code
// PRIVATE.
std::vector<std::string> QueryRecordLines(const Query& q) {
  std::vector<std::string> out = {
      Join({q.name, q.owner, q.access, q.report, q.saved}, "^"),
      Join({q.ien, q.owner_name, q.access == "2" ? "PUBLIC" : "PRIVATE", q.report_name}, "^"),
      "[Description]"};
  out.insert(out.end(), q.description.begin(), q.description.end());
  out.push_back("$$END");
  out.push_back("[Fields]");
  for (const auto& [name, value] : q.fields) out.push_back(name + "^" + value);
  out.push_back("$$END");
  out.push_back("[Selections]");
  for (const QuerySelection& s : q.selections) out.push_back(Join({s.name, s.kind, s.ien}, "^"));
  out.push_back("$$END");
  return out;
}

}  // namespace zepa::rpc
