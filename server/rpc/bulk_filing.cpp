// The filing procedures of the bulk windows: assigning the patients of a selection job, or
// every candidate of a source, to a team or a position, and reassigning the patients of a
// selection job from one team or position to another. Each call becomes a run (bulk_runs.h),
// filed during the call or, when it asks with BKG "1", by the server's worker.
//
// Answers:
//   line 0   "1" every patient was filed; "-1^" skipped "^" procedure when some were skipped
//            (the error report's header); "0" when nobody was filed or the call was refused
//   line 1   filed "^^" skipped "^" of how many; a run queued for the background answers
//            queued "^BKG^^" of how many "^" run, a refused call "0" (or "0^BKG")
//   line 2-  one line per skipped patient, "NAME (DFN): reason", or the reason of a refusal
// A client that reads only line 0, or line 1's first two pieces, reads them as it expects.
// "SCMC BULK RUN RESULT" answers a run of the caller's in the same form, with its status
// (QUEUED or DONE) in line 1's second piece.
#include <atomic>
#include <stdexcept>

#include "common/piece.h"
#include "server/dd/assignment_rules.h"
#include "server/dd/fm_date.h"
#include "server/dd/iens.h"
#include "server/rpc/app_call.h"
#include "server/rpc/bulk_runs.h"
#include "server/rpc/contexts.h"
#include "server/rpc/patient_list_builders.h"
#include "server/rpc/procedures.h"
#include "server/rpc/selection_jobs.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool ForTeam(BulkAction action) {
  return action == BulkAction::AssignTeam || action == BulkAction::ReassignTeam;
}

std::string Needed(const dd::Request& list, std::string_view name) {
  std::string value = list.Value(name);
  if (value.empty()) throw Refused("The filing needs " + std::string(name) + ".");
  return value;
}

// An entry of `file` the subscript names; `what` names it in the refusal.
dd::RecordView Entry(AppCall& call, const dd::Request& list, std::string_view name,
                     std::string_view file, const std::string& what) {
  std::string ien = Needed(list, name);
  dd::RecordView entry = call.Record(file, ien);
  if (!dd::IsEntryNumber(ien) || !entry.Exists())
    throw Refused("There is no " + what + " " + ien + ".");
  return entry;
}

std::string OneOf(const dd::Request& list, std::string_view name, std::string_view a,
                  std::string_view b) {
  std::string value = Needed(list, name);
  if (value != a && value != b)
    throw Refused(std::string(name) + " must be " + std::string(a) + " or " + std::string(b) + ".");
  return value;
}

// The target and options of a filing, checked: the team (and position) must exist and be
// active on the date; `all` filings also refuse a team closed to further assignment.
BulkOrder OrderOf(AppCall& call, const dd::Request& list, BulkAction action, bool all) {
  BulkOrder o;
  o.user = std::to_string(call.user().duz);
  o.procedure = call.request().call.procedure;
  o.action = action;
  dd::RecordView team = Entry(call, list, "TEAM", "404.51", "team");
  o.date = Needed(list, "DATE");
  if (!dd::ParseInternalDate(o.date)) throw Refused("DATE \"" + o.date + "\" is not a date.");
  if (!dd::TeamActiveOn(team, team.ien(), o.date))
    throw Refused(std::string(dd::assignment_texts::kTeamInactive));
  if (all && team.Internal(".1") == "1") throw Refused("The team is closed to further assignment.");
  o.team = team.ien();
  if (ForTeam(action)) {
    o.type = OneOf(list, "TYPE", "1", "99");
    o.restrict_consults = OneOf(list, "RESTRICT", "1", "0");
  } else {
    o.type = OneOf(list, "TYPE", "1", "0");
    dd::RecordView position = Entry(call, list, "POSITION", "404.57", "position");
    if (position.Internal(".02") != o.team)
      throw Refused("The position " + position.ien() + " is not a position of the team.");
    if (!dd::PositionActiveOn(position, position.ien(), o.date))
      throw Refused(std::string(dd::assignment_texts::kPositionInactive));
    o.position = position.ien();
  }
  if (action == BulkAction::ReassignTeam || action == BulkAction::ReassignPosition)
    o.from_team = Entry(call, list, "FROMTEAM", "404.51", "team").ien();
  if (action == BulkAction::ReassignPosition)
    o.from_position = Entry(call, list, "FROMPOSITION", "404.57", "position").ien();
  return o;
}

Reply Refusal(bool background, const std::string& why) {
  return Reply::Lines({"0", background ? "0^BKG" : "0", why});
}

// The skipped patients a reply lists at most; the run in the store keeps them all.
constexpr size_t kListedSkips = 1000;

// A run's outcome; `state` is line 1's second piece.
Reply Outcome(const BulkReport& report, const std::string& state, const std::string& run) {
  const BulkFigures& f = report.figures;
  std::vector<std::string> lines;
  if (f.skipped == 0)
    lines.push_back("1");
  else if (f.filed == 0)
    lines.push_back("0");
  else
    lines.push_back("-1^" + std::to_string(f.skipped) + "^" + report.procedure);
  lines.push_back(std::to_string(f.filed) + "^" + state + "^" + std::to_string(f.skipped) + "^" +
                  std::to_string(f.total) + (run.empty() ? "" : "^" + run));
  lines.insert(lines.end(), report.skipped.begin(), report.skipped.end());
  return Reply::Lines(std::move(lines));
}

// The store failed (a full disk, a database that cannot be written): the call is refused with
// the reason; what it filed before is kept with its run.
Reply StoreFailure(AppCall& call, bool background, const store::StoreError& e) {
  call.Note(call.request().call.procedure + ": the store failed: " + e.what());
  return Refusal(background, "The patients could not be filed: " + std::string(e.what()));
}

// Files the run during the call and answers its outcome.
Reply FileNow(AppCall& call, const BulkOrder& order) {
  static const std::atomic<bool> kNever = false;
  std::string run = RecordRun(call.connection(), order);
  BulkFigures figures = FileRun(call.connection(), call.request().session.locks,
                                call.request().services.log, run, kNever, &order.keys);
  call.Note("bulk run " + run + ": filed " + std::to_string(figures.filed) + ", skipped " +
            std::to_string(figures.skipped));
  std::optional<BulkReport> report = ReportRun(call.connection(), run, kListedSkips);
  if (!report) throw Refused("The bulk run " + run + " was not kept.");
  return Outcome(*report, "", "");
}

template <BulkAction kAction>
Reply FileJob(const Request& req) {
  constexpr bool kReassign =
      kAction == BulkAction::ReassignTeam || kAction == BulkAction::ReassignPosition;
  AppCall call(req);
  const dd::Request& list = call.List(0);
  const bool background = list.Value("BKG") == "1";
  try {
    BulkOrder order = OrderOf(call, list, kAction, false);
    std::string job = Needed(list, "JOB");
    auto keys =
        TakeSelection(call, kReassign ? Selection::Reassignment : Selection::Assignment, job);
    if (!keys) throw Refused("The selection job " + job + " is unknown, gone or another user's.");
    order.keys = std::move(*keys);
    if (!background) return FileNow(call, order);
    BulkRuns* runs = req.services.bulk_runs;
    if (!runs) throw Refused("This server does not file in the background.");
    std::string run = runs->Queue(call.connection(), order);
    call.Note("bulk run " + run + " queued: " + std::to_string(order.keys.size()) + " patients");
    const std::string queued = std::to_string(order.keys.size());
    return Reply::Lines({"1", queued + "^BKG^^" + queued + "^" + run});
  } catch (const Refused& e) {
    return Refusal(background, e.what());
  } catch (const store::StoreError& e) {
    return StoreFailure(call, background, e);
  }
}

// Where "Select All" takes its candidates from: a SOURCE code, the builder that lists them and
// the subscript and file of the source's entry.
struct Source {
  std::string_view code;
  std::string_view builder;
  std::string_view subscript;
  std::string_view file;
};

constexpr Source kTeamSources[] = {
    {"CLN", "SC BLD PAT CLN LIST", "CLINIC", "44"},
    {"STOPC", "SC BLD PAT SCDE LIST", "STOPCODE", "40.7"},
    {"APPT", "SC BLD PAT APT LIST", "CLINIC", "44"},
    {"TEAM", "SC BLD PAT TM LIST", "FROMTEAM", "404.51"},
};
constexpr Source kPositionSources[] = {
    {"PCLN", "SC BLD PAT CLN LIST", "CLINIC", "44"},
    {"PSTOPC", "SC BLD PAT SCDE LIST", "STOPCODE", "40.7"},
    {"PAPPT", "SC BLD PAT APT LIST", "CLINIC", "44"},
    {"PTEAM", "SC BLD PAT TM LIST", "FROMTEAM", "404.51"},
    {"PPOS", "SC BLD PAT POS LIST", "FROMPOS", "404.57"},
};

// The patients the source's builder lists for the same target and dates.
std::vector<std::string> Candidates(AppCall& call, const dd::Request& list,
                                    const BulkOrder& order) {
  std::string source = Needed(list, "SOURCE");
  std::string code = Piece(source, "^", 1), entry = Piece(source, "^", 2);
  const Source* found = nullptr;
  for (const Source& s : ForTeam(order.action) ? std::span<const Source>(kTeamSources)
                                               : std::span<const Source>(kPositionSources))
    if (s.code == code) found = &s;
  if (!found || !dd::IsEntryNumber(entry) || !call.Record(found->file, entry).Exists())
    throw Refused("SOURCE \"" + source + "\" names no source of patients.");
  auto quoted = [](std::string_view name) { return "\"" + std::string(name) + "\""; };
  wire::Param param{wire::Kind::List, "", {}};
  param.list = {{quoted(found->subscript), entry},
                {quoted("TEAM"), order.team},
                {quoted("BEGIN"), list.Value("BEGIN")},
                {quoted("END"), list.Value("END")},
                {quoted("MORE"), "0"}};
  if (!order.position.empty()) param.list.emplace_back(quoted("POSITION"), order.position);
  std::vector<std::string> keys;
  try {
    PatientLines lines = FindListBuilder(found->builder)->build(call, dd::Request(param));
    keys.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) keys.push_back(Piece(lines[i], "^", 1));
  } catch (const ParameterError& e) {
    throw Refused(e.what());
  }
  return keys;
}

// Every candidate of a source, filed during the call while the target is below its maximum.
template <BulkAction kAction>
Reply FileAll(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  try {
    BulkOrder order = OrderOf(call, list, kAction, true);
    {
      // One transaction for the builder's many reads rather than one for each.
      store::Transaction reading(call.connection());
      order.keys = Candidates(call, list, order);
      reading.Commit();
    }
    order.capacity = true;
    return FileNow(call, order);
  } catch (const Refused& e) {
    return Refusal(false, e.what());
  } catch (const store::StoreError& e) {
    return StoreFailure(call, false, e);
  }
}

// The outcome of one of the caller's runs, as far as it has gone.
Reply RunResult(const Request& req) {
  AppCall call(req);
  const std::string run = req.Literal(0);
  std::optional<BulkReport> report;
  if (dd::IsEntryNumber(run)) report = ReportRun(call.connection(), run, kListedSkips);
  if (!report || report->user != std::to_string(call.user().duz))
    return Refusal(false, "The bulk run " + run + " is unknown or another user's.");
  return Outcome(*report, report->figures.status, run);
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SC FILE PAT TM ASGN", FileJob<BulkAction::AssignTeam>, Need::SignOn, kApp},
    {"SC FILE PAT POS ASGN", FileJob<BulkAction::AssignPosition>, Need::SignOn, kApp},
    {"SC FILE ALL PAT TM ASGN", FileAll<BulkAction::AssignTeam>, Need::SignOn, kApp},
    {"SC FILE ALL PAT POS ASGN", FileAll<BulkAction::AssignPosition>, Need::SignOn, kApp},
    {"SCMC FILE PAT TM REASGN", FileJob<BulkAction::ReassignTeam>, Need::SignOn, kApp},
    {"SCMC FILE PAT POS REASGN", FileJob<BulkAction::ReassignPosition>, Need::SignOn, kApp},
    {"SCMC BULK RUN RESULT", RunResult, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> BulkFilingProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
