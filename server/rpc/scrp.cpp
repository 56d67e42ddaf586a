// Report definitions and queries: reading, checking, saving and deleting queries, the entries a
// query can be restricted to, and printing a report on a server device.
#include <algorithm>
#include <set>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/index_scan.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/date_text.h"
#include "server/rpc/print_tasks.h"
#include "server/rpc/procedures.h"
#include "server/rpc/report_builder.h"
#include "server/rpc/report_records.h"
#include "server/rpc/user_record.h"

namespace zepa::rpc {
namespace {

constexpr size_t kSourceLimit = 1000;
// The most a print task's query text may hold; the worker keeps it in the store until it runs.
constexpr size_t kMostPrintedTextBytes = 64 * 1024;

// The values of a list parameter in subscript order: the lines of a query text.
std::vector<std::string> ListLines(AppCall& call, size_t index) {
  std::vector<std::string> out;
  for (const auto& [subs, value] : call.List(index).entries()) out.push_back(value);
  return out;
}

bool Readable(const Query& q, const std::string& user) {
  return q.owner == user || q.access == "2";
}

// Literal: the definition's number. Its name, then its sections.
Reply DefinitionGetRecord(const Request& req) {
  AppCall call(req);
  ReportRecords records(call.dd());
  auto def = records.Definition(req.Literal(0));
  if (!def) return Reply::Lines({});
  std::vector<std::string> out = {def->name, "[Description]"};
  out.insert(out.end(), def->description.begin(), def->description.end());
  out.insert(out.end(), {"$$END", "[Sorts]"});
  out.insert(out.end(), def->sorts.begin(), def->sorts.end());
  out.insert(out.end(), {"$$END", "[Fields]"});
  for (const ReportField& f : def->fields)
    out.push_back(Join({f.name, f.flag1, f.flag2, f.default_value}, "^"));
  out.insert(out.end(), {"$$END", "[Files]"});
  for (const ReportFile& f : def->files) out.push_back(Join({f.kind, f.second, f.rule}, "^"));
  out.push_back("$$END");
  return Reply::Lines(out);
}

// Literal: the query's number. The user's own queries and public ones; nothing otherwise.
Reply QueryGetRecord(const Request& req) {
  AppCall call(req);
  ReportRecords records(call.dd());
  auto q = records.Load(req.Literal(0));
  if (!q || !Readable(*q, std::to_string(call.user().duz))) return Reply::Lines({});
  return Reply::Lines(QueryRecordLines(*q));
}

struct Checked {
  Query query;
  std::optional<ReportDefinition> def;
  std::vector<std::string> problems;
};

// Checks the selections against the definition: kinds it offers, entries that exist, each
// entry once, one entry of a kind of rule 1. With `full` also the name, the report, the dates
// and the kinds a report expects.
Checked Check(AppCall& call, size_t list_index, bool full) {
  Checked c;
  auto& p = c.problems;
  if (auto why = ReadQueryText(ListLines(call, list_index), c.query)) {
    p.push_back(*why);
    return c;
  }
  const Query& q = c.query;
  ReportRecords records(call.dd());
  c.def = records.Definition(q.report);
  if (!c.def) {
    p.push_back("The query has no report definition.");
    return c;
  }
  std::set<std::pair<std::string, std::string>> seen;
  std::map<std::string, int> per_kind;
  for (const QuerySelection& s : q.selections) {
    const ReportFile* file = c.def->FindFile(s.kind);
    const SelectionKind* kind = FindSelectionKind(s.kind);
    if (!file || !kind) {
      p.push_back("The report " + c.def->name + " cannot be restricted by " + s.kind + ".");
      continue;
    }
    if (!call.Record(kind->file, s.ien).Exists()) {
      p.push_back("There is no " + s.kind + " " + s.name + " (" + s.ien + ").");
      continue;
    }
    if (!seen.insert({s.kind, s.ien}).second)
      p.push_back(s.kind + " " + s.name + " is selected more than once.");
    if (++per_kind[s.kind] == 2 && file->rule == "1")
      p.push_back("Only one " + s.kind + " may be selected.");
  }
  if (!full) return c;
  if (q.name.size() < 3 || q.name.size() > 50)
    p.push_back("The query name must be 3 to 50 characters long.");
  for (const char* field : {"txtBeginDate", "txtEndDate"}) {
    std::string v = q.Field(field);
    if (!v.empty() && !dd::ParseInternalDate(v))
      p.push_back(std::string(field) + " is not a date.");
  }
  for (const ReportFile& f : c.def->files)
    if (f.rule != "0" && !per_kind.contains(f.kind))
      p.push_back("At least one " + f.kind + " must be selected.");
  if (!CanBuild(c.def->name)) p.push_back("This server cannot compute " + c.def->name + ".");
  return c;
}

// Literal "SELECTIONS" or "FULL", then the query text.
Reply QueryValidate(const Request& req) {
  AppCall call(req);
  std::string scope = req.Literal(0);
  if (scope != "SELECTIONS" && scope != "FULL")
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " checks SELECTIONS or FULL.");
  Checked c = Check(call, 1, scope == "FULL");
  if (!c.problems.empty()) return Reply::Lines(FailureLines(req, c.problems));
  return Reply::Lines({"1"});
}

// The query text. Files the signed-on user's own query (a new one with "+1"); answers
// "1" ^ its number.
Reply QuerySave(const Request& req) {
  AppCall call(req);
  Checked c = Check(call, 0, false);
  Query& q = c.query;
  const std::string user = std::to_string(call.user().duz);
  if (c.problems.empty()) {
    if (q.owner != user) c.problems.push_back("A query is saved by its owner only.");
    if (q.name.size() < 3 || q.name.size() > 50)
      c.problems.push_back("The query name must be 3 to 50 characters long.");
    if (q.access != "1" && q.access != "2") c.problems.push_back("The access must be 1 or 2.");
  }
  ReportRecords records(call.dd());
  if (c.problems.empty() && q.ien != "+1") {
    auto stored = records.Load(q.ien);
    if (!stored)
      c.problems.push_back("There is no query number " + q.ien + ".");
    else if (stored->owner != user)
      c.problems.push_back("The query " + stored->name + " belongs to another user.");
  }
  if (c.problems.empty())
    for (const std::string& other : call.Indexed(dd_numbers::query_template::kFile, "B", q.name))
      if (other != q.ien && call.Record(dd_numbers::query_template::kFile, other)
                                    .Internal(dd_numbers::query_template::kOwner) == user)
        c.problems.push_back("Query with the same name found for user.");
  if (!c.problems.empty()) return Reply::Lines(FailureLines(req, c.problems));
  std::string now = dd::InternalDate(dd::ClockNow(true));
  std::string ien = records.Save(q, now);
  call.Note("query " + ien + " saved by user " + user);
  return Reply::Lines({"1^" + ien});
}

// The query text; deletes the signed-on user's own query of that number.
Reply QueryDelete(const Request& req) {
  AppCall call(req);
  Query q;
  if (auto why = ReadQueryText(ListLines(call, 0), q))
    return Reply::Lines(FailureLines(req, {*why}));
  ReportRecords records(call.dd());
  auto stored = records.Load(q.ien);
  if (!stored) return Reply::Lines(FailureLines(req, {"There is no query number " + q.ien + "."}));
  if (stored->owner != std::to_string(call.user().duz))
    return Reply::Lines(FailureLines(req, {"A query is deleted by its owner only."}));
  records.Delete(q.ien);
  call.Note("query " + q.ien + " deleted");
  return Reply::Lines({"1"});
}

// Literals: kind and entry number. The entry's fields as "NAME: value" lines.
Reply FileEntryGetSelection(const Request& req) {
  AppCall call(req);
  const SelectionKind* kind = FindSelectionKind(req.Literal(0));
  if (!kind) return Reply::Lines({});
  dd::RecordView v = call.Record(kind->file, req.Literal(1));
  if (!v.Exists()) return Reply::Lines({});
  std::vector<std::string> out;
  size_t width = 0;
  for (const dd::Field& f : v.file().fields) width = std::max(width, f.name.size());
  for (const dd::Field& f : v.file().fields) {
    if (f.type == dd::FieldType::WordProcessing) {
      std::vector<std::string> text = v.Text(f);
      if (text.empty()) continue;
      out.push_back(f.name + ":");
      for (const std::string& l : text) out.push_back("  " + l);
      continue;
    }
    if (f.type == dd::FieldType::Multiple) continue;
    std::string value = v.External(f);
    if (value.empty()) continue;
    std::string label = f.name + ":";
    label.resize(width + 2, ' ');
    out.push_back(label + value);
  }
  return Reply::Lines(out);
}

// Literals: kind, definition, report name, search text (capitals); list: the query's
// selections. The entries of the kind whose names begin with the text, less those selected.
Reply SelectionSource(const Request& req) {
  AppCall call(req);
  const std::string kind_name = req.Literal(0);
  const SelectionKind* kind = FindSelectionKind(kind_name);
  ReportRecords records(call.dd());
  auto def = records.Definition(req.Literal(1));
  if (!kind || !def || !def->FindFile(kind_name)) return Reply::Lines({});
  std::string search = req.Literal(3);
  std::set<std::string> selected;
  if (req.call.params.size() > 4)
    for (const std::string& l : ListLines(call, 4))
      if (Piece(l, "^", 2) == kind_name) selected.insert(Piece(l, "^", 3));
  store::GlobalRef root = dd::TopLevelRoot(*call.dd().dd, kind->file);
  std::vector<std::string> out;
  dd::IndexScan names(call.globals(), root.Child("B"), false);
  names.Prefixed(search, std::nullopt, [&](const std::string& name) {
    names.Entries(name, std::nullopt, [&](const std::string& ien) {
      if (selected.contains(ien)) return true;
      // Practitioners are the people who hold or held a position.
      if (kind_name == "PRACTITIONER" &&
          call.Indexed(dd_numbers::position_assignment_history::kFile, "C", ien).empty())
        return true;
      out.push_back(Join(
          {call.Record(kind->file, ien).Internal(dd_numbers::kNameField), kind_name, ien}, "^"));
      return out.size() < kSourceLimit;
    });
    return out.size() < kSourceLimit;
  });
  return Reply::Lines(out);
}

// A printer: a device whose terminal type begins with "P-" or "PK-".
bool IsPrinter(AppCall& call, const std::string& device) {
  for (const std::string& ien : call.Indexed(dd_numbers::device::kFile, "B", device)) {
    std::string type =
        call.Record(
                dd_numbers::terminal_type::kFile,
                call.Record(dd_numbers::device::kFile, ien).Internal(dd_numbers::device::kSubtype))
            .Internal(dd_numbers::terminal_type::kName);
    if (type.starts_with("P-") || type.starts_with("PK-")) return true;
  }
  return false;
}

size_t TextBytes(const std::vector<std::string>& lines) {
  size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size() + 2;
  return bytes;
}

// Literals: device name, run date (internal), run time ("HH:MM"); the query text. Queues the
// report and answers the task number, or "0" and the reasons.
Reply ReportPrint(const Request& req) {
  AppCall call(req);
  if (!req.services.print_tasks)
    return Reply::Lines(FailureLines(req, {"This server does not print."}));
  std::string device = req.Literal(0), date = req.Literal(1), time = req.Literal(2);
  std::vector<std::string> text = ListLines(call, 3);
  if (TextBytes(text) > kMostPrintedTextBytes)
    return Reply::Lines(FailureLines(
        req, {"The query text is longer than the " + std::to_string(kMostPrintedTextBytes / 1024) +
              " KB a print task may hold."}));
  try {
    Checked c = Check(call, 3, true);
    if (c.problems.empty() && !Readable(c.query, std::to_string(call.user().duz)) &&
        c.query.ien != "+1")
      c.problems.push_back("The query is another user's private one.");
    if (device.empty())
      c.problems.push_back("Select a printer.");
    else if (!IsPrinter(call, device))
      c.problems.push_back("There is no printer " + device + ".");
    if (date.empty()) date = call.Today();
    if (time.empty()) time = "00:00";
    if (!RunTime(date, time))
      c.problems.push_back("The run date and time are not a date and a time.");
    if (!c.problems.empty()) return Reply::Lines(FailureLines(req, c.problems));
    PrintTask task{std::to_string(call.user().duz), device, date, time, std::move(text)};
    return Reply::Lines({req.services.print_tasks->Queue(call.connection(), task)});
  } catch (const PrintQueueFull& e) {
    call.Note("print task refused: " + std::string(e.what()));
    return Reply::Lines(FailureLines(req, {e.what()}));
  } catch (const store::StoreError& e) {
    call.Note("print task not filed: " + std::string(e.what()));
    return Reply::Lines(
        FailureLines(req, {"The print task could not be filed: " + std::string(e.what())}));
  }
}

// Literals: the query name and the user; the number of the user's query of that name, or "0".
Reply QueryCheckName(const Request& req) {
  AppCall call(req);
  std::string name = req.Literal(0), user = req.Literal(1);
  if (user != std::to_string(call.user().duz))
    throw ParameterError("Remote procedure " + Quoted(req.call.procedure) +
                         " answers for the signed-on user only.");
  for (const std::string& ien : call.Indexed(dd_numbers::query_template::kFile, "B", name))
    if (call.Record(dd_numbers::query_template::kFile, ien)
            .Internal(dd_numbers::query_template::kOwner) == user)
      return Reply::Lines({ien});
  return Reply::Lines({"0"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SCRP QUERY CHECK NAME", QueryCheckName, Need::SignOn, kApp},
    {"SCRP DEFINITION GETRECORD", DefinitionGetRecord, Need::SignOn, kApp},
    {"SCRP QUERY GETRECORD", QueryGetRecord, Need::SignOn, kApp},
    {"SCRP QUERY VALIDATE", QueryValidate, Need::SignOn, kApp},
    {"SCRP QUERY SAVE", QuerySave, Need::SignOn, kApp},
    {"SCRP QUERY DELETE", QueryDelete, Need::SignOn, kApp},
    {"SCRP FILE ENTRY GETSELECTION", FileEntryGetSelection, Need::SignOn, kApp},
    {"SCRP SELECTION SOURCE", SelectionSource, Need::SignOn, kApp},
    {"SCRP REPORT PRINT", ReportPrint, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> ScrpProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
