/*
 * Registers functions that expressions can call, and answers them by reading entries, indexes and
 * status histories. Each registered call builds its own Reader from the call's context, then runs
 * a plain function that takes its arguments as text and returns text, "1" or "0". Reader charges
 * the call's step budget before it reads an entry or asks a history, so new bodies should read
 * through it rather than around it. The dates come from the arguments or from DT in the call's
 * environment.
 */
#include "server/dd/builtins.h"

#include "common/dd_numbers.h"
#include "server/dd/history.h"
#include "server/dd/index_scan.h"
#include "server/mexpr/application_functions.h"
#include "server/mexpr/errors.h"

namespace zepa::dd {
namespace {

namespace app = mexpr::app;
using mexpr::Arguments;
using mexpr::CallContext;

// Each history or index entry a function reads costs this many evaluation steps.
constexpr int64_t kStepsPerEntry = 4;

// A missing argument and an omitted one both read as empty text, so the bodies need no bounds
// checks.
std::string Arg(const Arguments& args, size_t i) {
  return i < args.size() && args[i] ? *args[i] : std::string();
}

// The date argument, or DT when it is omitted or empty.
std::string DateArg(const CallContext& ctx, const Arguments& args, size_t i) {
  std::string d = Arg(args, i);
  return d.empty() ? ctx.environment.dt : d;
}

std::string Yes(bool b) {
  return b ? "1" : "0";
}

class Reader {
 public:
  // any_ has no entry number: it stands for no entry and serves only as the starting point for
  // Other and for history questions.
  Reader(const Dictionary& dd, CallContext& ctx)
      : ctx_(ctx),
        any_(dd, ctx.globals,
             {.file = dd.Find(dd_numbers::team_position::kFile),
              .root = TopLevelRoot(dd, dd_numbers::team_position::kFile),
              .parents = {}},
             "", Today(ctx)) {}

  RecordView Entry(std::string_view file, std::string ien) const {
    ctx_.budget.Charge(kStepsPerEntry);
    return any_.Other(file, std::move(ien));
  }
  bool Active(std::string_view history, const std::string& owner, const std::string& date) {
    ctx_.budget.Charge(kStepsPerEntry);
    // HistoryOf is used unchecked, so a file name that comes from an expression must be tested
    // first, as ActiveByHistory does.
    return ActiveOn(any_, *HistoryOf(history), owner, date);
  }
  std::string ActiveValue(std::string_view history, const std::string& owner,
                          const std::string& date, std::string_view field) {
    ctx_.budget.Charge(kStepsPerEntry);
    return ActiveValueOn(any_, *HistoryOf(history), owner, date, field);
  }
  // A position whose standard role needs a preceptor has an active preceptor link on `date`.
  bool PreceptorArranged(const std::string& position, const std::string& date) {
    // The answer is true when the position has no standard role or the role needs no preceptor;
    // only a role marked "1" makes the history matter. The empty test keeps an empty entry number
    // from being looked up.
    std::string role = Entry(dd_numbers::team_position::kFile, position)
                           .Internal(dd_numbers::team_position::kStandardRole);
    bool needs = !role.empty() &&
                 Entry(dd_numbers::standard_position::kFile, role)
                         .Internal(dd_numbers::standard_position::kRequiresPreceptor) == "1";
    return !needs || !ActiveValue(dd_numbers::preceptor_assignment_history::kFile, position, date,
                                  dd_numbers::preceptor_assignment_history::kPreceptorPosition)
                          .empty();
  }
  const RecordView& any() const { return any_; }
  CallContext& context() const { return ctx_; }

 private:
  static FmDate Today(const CallContext& ctx) {
    // A DT that does not parse falls back to the clock, so the views always have a date.
    auto d = ParseInternalDate(ctx.environment.dt);
    return d ? *d : ClockNow(false);
  }
  CallContext& ctx_;
  RecordView any_;
};

using Body = std::string (*)(Reader&, const Arguments&);

void Add(mexpr::FunctionRegistry& registry, const Dictionary& dd, std::string_view name,
         size_t min_args, size_t max_args, Body body) {
  // The stored function keeps a reference to the dictionary, so `dd` must outlive the registry.
  // The context is taken afresh at each call.
  registry.Add(std::string(name), min_args, max_args,
               [&dd, body](CallContext& ctx, const Arguments& args) {
                 Reader reader(dd, ctx);
                 return body(reader, args);
               });
}

std::string ActiveByHistory(Reader& r, const Arguments& args) {
  std::string file = Arg(args, 0);
  // The file name is the caller's, so an unknown one becomes an evaluation error here instead of
  // reaching Reader::Active.
  if (!HistoryOf(file)) throw mexpr::EvalError(file + " is not a status history file");
  return Yes(r.Active(file, Arg(args, 1), r.context().environment.dt));
}

std::string ActivePosition(Reader& r, const Arguments& args) {
  return Yes(
      r.Active(dd_numbers::position_history::kFile, Arg(args, 0), r.context().environment.dt));
}

std::string ReasonForUse(Reader& r, const Arguments& args) {
  // The reason comes from Y in the environment, the entry being screened; the only argument is the
  // use it must allow.
  const std::string& reason = r.context().environment.y;
  RecordView entry = r.Entry(dd_numbers::status_change_reason::kFile, reason);
  if (!entry.Exists() || entry.Internal(dd_numbers::status_change_reason::kInactive) == "1")
    return "0";
  std::string use = Arg(args, 0);
  store::GlobalRef uses = entry.Entry().Child("U").Child("B");
  // Data is not 0 when the node has a value or descendants, so any entry under the use in the
  // reason's own "U" index is enough. An empty use is refused before it becomes a subscript.
  return Yes(!use.empty() && r.context().globals.Data(uses.Child(use)) != 0);
}

std::string PreceptorCandidate(Reader& r, const Arguments& args) {
  std::string position = Arg(args, 0), candidate = Arg(args, 1),
              date = DateArg(r.context(), args, 2);
  RecordView c = r.Entry(dd_numbers::team_position::kFile, candidate);
  // A candidate must be another position, marked as able to precept, active on the date and
  // without a preceptor of its own then, which rules out chains. The tests run left to right, so
  // the histories are read only once the entry itself has passed.
  return Yes(!candidate.empty() && candidate != position && c.Exists() &&
             c.Internal(dd_numbers::team_position::kCanActAsAPreceptor) == "1" &&
             r.Active(dd_numbers::position_history::kFile, candidate, date) &&
             r.ActiveValue(dd_numbers::preceptor_assignment_history::kFile, candidate, date,
                           dd_numbers::preceptor_assignment_history::kPreceptorPosition)
                 .empty());
}

std::string PreceptorLinkValid(Reader& r, const Arguments& args) {
  // This is also "1" for a position that needs no preceptor, whether or not a link exists.
  return Yes(r.PreceptorArranged(Arg(args, 0), DateArg(r.context(), args, 1)));
}

std::string PreceptorArrangedToday(Reader& r, const Arguments& args) {
  return Yes(r.PreceptorArranged(Arg(args, 0), r.context().environment.dt));
}

std::string TeamAcceptsPatient(Reader& r, const Arguments& args) {
  std::string patient = Arg(args, 0), team = Arg(args, 1), date = DateArg(r.context(), args, 2);
  if (team.empty()) return "0";
  bool assigned = false;
  IndexScan byPatient(
      r.context().globals,
      TopLevelRoot(r.any().dictionary(), dd_numbers::team_assignment::kFile).Child("B"), false);
  if (!patient.empty())
    byPatient.Entries(patient, std::nullopt, [&](const std::string& ien) {
      RecordView a = r.Entry(dd_numbers::team_assignment::kFile, ien);
      // An assignment counts until its discharge date is reached: discharged 3240110 and asked for
      // 3240105, it still blocks the team. The scan stops at the first match, which also keeps a
      // later entry from overwriting `assigned`.
      assigned = a.Internal(dd_numbers::team_assignment::kTeam) == team &&
                 !Reached(a.Internal(dd_numbers::team_assignment::kDateDischarged), date);
      return !assigned;
    });
  if (assigned) return "0";
  // The team's own status matters only when the fourth argument is "1"; otherwise a patient not
  // yet on the team is accepted without reading the history.
  return Yes(Arg(args, 3) != "1" || r.Active(dd_numbers::team_history::kFile, team, date));
}

}  // namespace

void RegisterApplicationFunctions(mexpr::FunctionRegistry& registry, const Dictionary& dd) {
  // The two numbers are the fewest and most arguments accepted. A date that counts as required may
  // still be passed empty to mean DT.
  Add(registry, dd, app::kActiveByHistory, 2, 2, ActiveByHistory);
  Add(registry, dd, app::kActivePosition, 1, 1, ActivePosition);
  Add(registry, dd, app::kReasonForUse, 1, 1, ReasonForUse);
  Add(registry, dd, app::kPreceptorCandidate, 3, 3, PreceptorCandidate);
  Add(registry, dd, app::kPreceptorLinkValid, 2, 2, PreceptorLinkValid);
  // Both names share one body, so a change to PreceptorArrangedToday affects staff and patient
  // screens alike.
  Add(registry, dd, app::kStaffAssignable, 1, 1, PreceptorArrangedToday);
  Add(registry, dd, app::kPatientAssignable, 1, 1, PreceptorArrangedToday);
  Add(registry, dd, app::kTeamAcceptsPatient, 3, 4, TeamAcceptsPatient);
}

const mexpr::FunctionRegistry& ApplicationFunctions() {
  // Built on the first call and shared by all later ones, which get it read-only.
  static const mexpr::FunctionRegistry registry = [] {
    mexpr::FunctionRegistry r;
    RegisterApplicationFunctions(r, StandardDictionary());
    return r;
  }();
  return registry;
}

}  // namespace zepa::dd
