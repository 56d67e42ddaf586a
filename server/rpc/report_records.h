// Report definitions (404.92) and queries (404.95) as the report procedures read and write them.
// The dictionary holds their names, owners and descriptions; the parts no client reads through
// it are kept beside each entry:
//
//   ^SD(404.92,def,"ZEPA","SORT",n)    a sort name, in the order offered
//   ^SD(404.92,def,"ZEPA","FIELD",n)   criteria field ^ YES/NO ^ YES/NO ^ default value
//   ^SD(404.92,def,"ZEPA","FILE",n)    selection kind ^ second value ^ rule (1 one entry only,
//                                      0 optional, 2 expected)
//   ^SD(404.95,query,"ZEPA","FIELD",n) criteria field ^ value
//   ^SD(404.95,query,"ZEPA","SEL",n)   name ^ kind ^ entry number
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/dd/context.h"
#include "server/dd/dictionary.h"
#include "server/store/globals.h"

namespace zepa::rpc {

struct ReportField {
  std::string name, flag1 = "YES", flag2 = "NO", default_value = {};
};
struct ReportFile {
  std::string kind, second = {}, rule = "0";
};
struct ReportDefinition {
  std::string ien = {}, name = {};
  std::vector<std::string> description = {}, sorts = {};
  std::vector<ReportField> fields = {};
  std::vector<ReportFile> files = {};

  const ReportFile* FindFile(const std::string& kind) const;
  bool HasField(const std::string& name) const;
};

struct QuerySelection {
  std::string name, kind, ien;
};

// A query as the query text carries it.
struct Query {
  std::string ien = {};  // "+1" for one not saved yet
  std::string name = {}, owner = {}, owner_name = {}, access = "1", report = {}, report_name = {},
              saved = {};
  std::vector<std::string> description = {};
  std::vector<std::pair<std::string, std::string>> fields = {};  // name, value
  std::vector<QuerySelection> selections = {};

  // The value of a criteria field, "" when the query has none.
  std::string Field(const std::string& field) const;
  std::vector<QuerySelection> Of(const std::string& kind) const;
};

// The kinds of entries a report can be restricted to, with the file each kind points to.
struct SelectionKind {
  const char* kind;
  const char* file;
};
const std::vector<SelectionKind>& SelectionKinds();
const SelectionKind* FindSelectionKind(const std::string& kind);

class ReportRecords {
 public:
  explicit ReportRecords(dd::DdContext& ctx) : ctx_(ctx), globals_(ctx.connection) {}

  std::optional<ReportDefinition> Definition(const std::string& ien);

  std::optional<Query> Load(const std::string& ien);
  // Files the query as the server (the caller has checked who may); returns its number.
  std::string Save(const Query& q, const std::string& today);
  void Delete(const std::string& ien);

  store::Globals& globals() { return globals_; }

 private:
  dd::DdContext& ctx_;
  store::Globals globals_;
};

// Writes a definition's sorts, fields and files beside its entry (a seed's work).
void WriteDefinitionParts(store::Globals& g, const dd::Dictionary& dd, const ReportDefinition& def);

// Writes a query's criteria fields and selections beside its entry.
void WriteQueryParts(store::Globals& g, const dd::Dictionary& dd, const std::string& ien,
                     const Query& q);

// Reads a query text (subscripts 1, 2, 3, ...): the two header lines and the sections
// "[Description]", "[Fields]" and "[Selections]", each ended by "$$END". Returns the reason when
// it is not one.
std::optional<std::string> ReadQueryText(const std::vector<std::string>& lines, Query& q);
// The lines of "SCRP QUERY GETRECORD".
std::vector<std::string> QueryRecordLines(const Query& q);

}  // namespace zepa::rpc
