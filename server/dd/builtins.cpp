/*
 * Answers the application functions called by screen expressions, with "1" for yes and "0" for no.
 * Add wraps each function body so that every call gets its own Reader, built from the dictionary
 * and the call's context. The bodies take their arguments through Arg or DateArg and read entries
 * and histories through the Reader, which charges the call's budget for them.
 */
#include "server/dd/builtins.h"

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

// An omitted argument, one past the end and an empty one all read as empty text, so the bodies
// need not tell them apart.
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

// Lives for one function call. It keeps a reference to the call's context and must not outlive it.
class Reader {
 public:
  // any_ names no entry; it is only the starting point from which Other and the history functions
  // reach the files.
  Reader(const Dictionary& dd, CallContext& ctx)
      : ctx_(ctx),
        any_(dd, ctx.globals,
             {.file = dd.Find("404.57"), .root = TopLevelRoot(dd, "404.57"), .parents = {}}, "",
             Today(ctx)) {}

  RecordView Entry(std::string_view file, std::string ien) const {
    ctx_.budget.Charge(kStepsPerEntry);
    return any_.Other(file, std::move(ien));
  }
  // The result of HistoryOf is used unchecked here and in ActiveValue, so `history` must name a
  // status history file. ActiveByHistory tests its argument first; the other bodies pass literals.
  bool Active(std::string_view history, const std::string& owner, const std::string& date) {
    ctx_.budget.Charge(kStepsPerEntry);
    return ActiveOn(any_, *HistoryOf(history), owner, date);
  }
  std::string ActiveValue(std::string_view history, const std::string& owner,
                          const std::string& date, std::string_view field) {
    ctx_.budget.Charge(kStepsPerEntry);
    return ActiveValueOn(any_, *HistoryOf(history), owner, date, field);
  }
  // A position whose standard role needs a preceptor has an active preceptor link on `date`.
  bool PreceptorArranged(const std::string& position, const std::string& date) {
    // A position without a role needs no preceptor and passes. With a role whose .04 is "1" and no
    // active link, both halves of the return are false and so is the answer.
    std::string role = Entry("404.57", position).Internal(".03");
    bool needs = !role.empty() && Entry("403.46", role).Internal(".04") == "1";
    return !needs || !ActiveValue("404.53", position, date, ".06").empty();
  }
  const RecordView& any() const { return any_; }
  CallContext& context() const { return ctx_; }

 private:
  // Falls back to the clock when DT is not a valid date. This serves only any_; the bodies use DT
  // as it stands.
  static FmDate Today(const CallContext& ctx) {
    auto d = ParseInternalDate(ctx.environment.dt);
    return d ? *d : ClockNow(false);
  }
  CallContext& ctx_;
  RecordView any_;
};

using Body = std::string (*)(Reader&, const Arguments&);

// The registered function keeps a reference to `dd`, so the dictionary must outlive the registry.
void Add(mexpr::FunctionRegistry& registry, const Dictionary& dd, std::string_view name,
         size_t min_args, size_t max_args, Body body) {
  registry.Add(std::string(name), min_args, max_args,
               [&dd, body](CallContext& ctx, const Arguments& args) {
                 Reader reader(dd, ctx);
                 return body(reader, args);
               });
}

std::string ActiveByHistory(Reader& r, const Arguments& args) {
  std::string file = Arg(args, 0);
  // The file name comes from the expression, so an unknown one has to end as an evaluation error
  // before Active uses it.
  if (!HistoryOf(file)) throw mexpr::EvalError(file + " is not a status history file");
  return Yes(r.Active(file, Arg(args, 1), r.context().environment.dt));
}

std::string ActivePosition(Reader& r, const Arguments& args) {
  return Yes(r.Active("404.59", Arg(args, 0), r.context().environment.dt));
}

// The entry asked about is the one in the environment's y, not an argument; the argument is the
// use looked up in that entry's own "B" index.
std::string ReasonForUse(Reader& r, const Arguments& args) {
  const std::string& reason = r.context().environment.y;
  RecordView entry = r.Entry("403.44", reason);
  if (!entry.Exists() || entry.Internal(".02") == "1") return "0";
  std::string use = Arg(args, 0);
  store::GlobalRef uses = entry.Entry().Child("U").Child("B");
  return Yes(!use.empty() && r.context().globals.Data(uses.Child(use)) != 0);
}

std::string PreceptorCandidate(Reader& r, const Arguments& args) {
  std::string position = Arg(args, 0), candidate = Arg(args, 1),
              date = DateArg(r.context(), args, 2);
  RecordView c = r.Entry("404.57", candidate);
  // The tests without further reads come first, so a candidate that fails them is not charged for
  // the history look-ups. A candidate who has a preceptor on that date is refused.
  return Yes(!candidate.empty() && candidate != position && c.Exists() &&
             c.Internal(".12") == "1" && r.Active("404.59", candidate, date) &&
             r.ActiveValue("404.53", candidate, date, ".06").empty());
}

std::string PreceptorLinkValid(Reader& r, const Arguments& args) {
  return Yes(r.PreceptorArranged(Arg(args, 0), DateArg(r.context(), args, 1)));
}

std::string PreceptorArrangedToday(Reader& r, const Arguments& args) {
  return Yes(r.PreceptorArranged(Arg(args, 0), r.context().environment.dt));
}

// Refuses a team the patient is already assigned to on the date. A blank team is refused, while a
// blank patient only skips that test.
std::string TeamAcceptsPatient(Reader& r, const Arguments& args) {
  std::string patient = Arg(args, 0), team = Arg(args, 1), date = DateArg(r.context(), args, 2);
  if (team.empty()) return "0";
  bool assigned = false;
  IndexScan byPatient(r.context().globals, TopLevelRoot(r.any().dictionary(), "404.42").Child("B"),
                      false);
  if (!patient.empty())
    byPatient.Entries(patient, std::nullopt, [&](const std::string& ien) {
      RecordView a = r.Entry("404.42", ien);
      assigned = a.Internal(".03") == team && !Reached(a.Internal(".09"), date);
      // Stops at the first match, so a later entry cannot overwrite `assigned`.
      return !assigned;
    });
  if (assigned) return "0";
  // Only "1" as fourth argument asks for an active team. When it is omitted, Arg gives empty text,
  // the first half is true and the history is not read.
  return Yes(Arg(args, 3) != "1" || r.Active("404.58", team, date));
}

}  // namespace

// The two numbers are the fewest and the most arguments accepted. Two of the names share one body.
void RegisterApplicationFunctions(mexpr::FunctionRegistry& registry, const Dictionary& dd) {
  Add(registry, dd, app::kActiveByHistory, 2, 2, ActiveByHistory);
  Add(registry, dd, app::kActivePosition, 1, 1, ActivePosition);
  Add(registry, dd, app::kReasonForUse, 1, 1, ReasonForUse);
  Add(registry, dd, app::kPreceptorCandidate, 3, 3, PreceptorCandidate);
  Add(registry, dd, app::kPreceptorLinkValid, 2, 2, PreceptorLinkValid);
  Add(registry, dd, app::kStaffAssignable, 1, 1, PreceptorArrangedToday);
  Add(registry, dd, app::kPatientAssignable, 1, 1, PreceptorArrangedToday);
  Add(registry, dd, app::kTeamAcceptsPatient, 3, 4, TeamAcceptsPatient);
}

const mexpr::FunctionRegistry& ApplicationFunctions() {
  // Built once, on the first call; the reference stays good for the rest of the program.
  static const mexpr::FunctionRegistry registry = [] {
    mexpr::FunctionRegistry r;
    RegisterApplicationFunctions(r, StandardDictionary());
    return r;
  }();
  return registry;
}

}  // namespace zepa::dd
