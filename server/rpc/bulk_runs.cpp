/*
 * Stores an order for many patients as a numbered run and files it patient by patient, with enough
 * kept in the store to continue after an interruption. RecordRun writes the order and its keys,
 * FileRun reads them back and gives each key to a RunFiler, and the returned Outcome becomes a
 * result under the key's own number. That shared numbering is what lets a run resume and lets
 * ReportRun pair a reason with its patient. BulkRuns drives FileRun from one thread, with a mutex
 * guarding its in-memory queue, while the QUEUED status in the store is what a restart relies on.
 * PruneRuns later deletes old finished runs.
 */
#include "server/rpc/bulk_runs.h"

#include <chrono>
#include <optional>
#include <stdexcept>

#include "common/piece.h"
#include "server/auth/server_filing.h"
#include "server/dd/assignment_rules.h"
#include "server/dd/dictionary.h"
#include "server/dd/fm_date.h"
#include "server/dd/history.h"
#include "server/dd/index_scan.h"
#include "server/dd/record_view.h"
#include "server/rpc/kept_dates.h"
#include "server/store/globals.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

const store::GlobalRef kRuns{"ZEPA", {"BULK RUN"}};

// Patients filed between two commits. Each patient's filing has a savepoint of its own inside
// the batch (the filer's, or one around the two filings of a position assignment that needs a
// team assignment first), so a refused patient is rolled back alone.
constexpr int kPatientsPerCommit = 500;

// A run the store failed stays queued and is taken up again after this long.
constexpr std::chrono::seconds kRetry{60};

store::GlobalRef RunNode(const std::string& run, std::string_view node) {
  return kRuns.Child(run).Child(std::string(node));
}

// A reason is stored as the second "^" piece of a result node, so a "^" within it would read as a
// further piece; "a^b" is stored as "a b".
std::string Printable(std::string text) {
  for (char& ch : text)
    if (ch == '^') ch = ' ';
  return text;
}

// The outcome of one patient: filed (the new assignment's number) or skipped (the reason).
struct Outcome {
  bool filed;
  std::string detail;
  // Gives for example "FILED^812" or "SKIPPED^the team is at its maximum". FileRun's tally and
  // ReportRun both decide by the text before the first "^", so the two words must stay in step
  // with them.
  std::string Node() const { return (filed ? "FILED^" : "SKIPPED^") + Printable(detail); }
};

Outcome Skip(std::string why) {
  return {false, std::move(why)};
}

// Filings skip an entry another session has locked (a window editing it) rather than change
// it underneath.
constexpr bool kRespectLocks = true;
// Shared by SkipReason and the lock check in TeamAssignmentFor, so a patient skipped for a lock
// reads the same whichever of the two found it.
constexpr const char* kLockedByOther = "locked by another user";

// Why the filer refused a patient, as the run's result and the log give it.
std::string SkipReason(const auth::FilingRefused& e) {
  // Code "110" marks a locked entry. When it is among the refusal's codes the lock text replaces
  // the other reasons.
  return e.Has("110") ? kLockedByOther : e.Reasons();
}

// Files the patients of one run as its user, keeping the target's count for the capacity stop.
class RunFiler {
 public:
  // Reads the target's maximum and count once for the run. It keeps a reference to `order`, so the
  // order must outlive the filer; FileRun declares it first for that reason.
  RunFiler(store::Connection& c, store::Globals& g, const BulkOrder& order, store::LockOwner& locks)
      : g_(g),
        order_(order),
        ctx_{c, {order.user, nullptr, &locks}},
        today_(ctx_.Today()),
        now_(dd::InternalDate(dd::ClockNow(true))) {
    // The context points at this object's own memo, so a copied RunFiler would go on using the
    // memo of the one it was copied from.
    ctx_.activity = &activity_;
    // Without the capacity flag max_ stays unset and Full() is false for the whole run.
    if (!order.capacity) return;
    bool team = order.action == BulkAction::AssignTeam || order.action == BulkAction::ReassignTeam;
    // The limit is taken from the record being assigned to: the team for the two team actions, the
    // position for the other two. A position run therefore does not test the team's maximum here.
    dd::RecordView target = team ? Record("404.51", order.team) : Record("404.57", order.position);
    std::string max = target.Internal(".08");
    if (!max.empty()) max_ = std::stol(max);
    // The leading "0" turns an empty count into 0 instead of a conversion error, and leaves a
    // number unchanged: "25" becomes "025", read in base ten as 25.
    count_ = std::stol("0" + target.Internal("201"));
  }

  // Files one key, or tells why it is skipped; throws when the filer refuses.
  Outcome File(const std::string& key) {
    // A plain assignment's key is just the patient, "123"; a reassignment's is "123^456", with the
    // old assignment second. `old` is empty when the key has no second piece, and the reassign
    // methods skip such a key.
    std::string dfn = Piece(key, "^", 1), old = Piece(key, "^", 2);
    if (dfn.empty() || !Record("2", dfn).Exists()) return Skip("there is no patient " + dfn);
    switch (order_.action) {
      case BulkAction::AssignTeam:
        return AssignTeam(dfn);
      case BulkAction::AssignPosition:
        return AssignPosition(dfn);
      case BulkAction::ReassignTeam:
        return ReassignTeam(dfn, old);
      case BulkAction::ReassignPosition:
        return ReassignPosition(dfn, old);
    }
    // Reached when the stored action number matches none of the four enumerators, since ActionOf
    // casts without a range check.
    return Skip("unknown filing");
  }

  // FileRun calls this after each patient filed, because count_ is not read from the store again.
  // Without it a run would pass the maximum it is meant to stop at.
  void Counted() { ++count_; }
  // A new write transaction begins: what the histories answered before it may have changed.
  void NewTransaction() { activity_.Clear(); }

 private:
  // Opens one entry of a top-level file. The file must be in the dictionary, as the lookups are
  // dereferenced unchecked; the entry itself may be absent, which callers test with Exists() or by
  // comparing its fields.
  dd::RecordView Record(std::string_view file, std::string ien) {
    const dd::Dictionary& dict = *ctx_.dd;
    return dd::RecordView(dict, g_, *dd::Locate(dict, *dict.Find(file), {}), std::move(ien),
                          today_);
  }

  // Collects the entry numbers listed under `value` in the file's "B" index. An empty value gives
  // an empty list without a scan. The callback returns true so that the scan runs on through all
  // the matches.
  std::vector<std::string> Indexed(std::string_view file, const std::string& value) {
    std::vector<std::string> out;
    if (value.empty()) return out;
    dd::IndexScan(g_, dd::TopLevelRoot(*ctx_.dd, file).Child("B"), false)
        .Entries(value, std::nullopt, [&](const std::string& ien) {
          out.push_back(ien);
          return true;
        });
    return out;
  }

  // In force on the filing date, or from a later day: not yet ended then.
  bool Current(const dd::RecordView& a, std::string_view end_field) const {
    // Ends are compared with the order's date, not today's: an assignment ending after that date
    // still counts as current, while one whose end that date has reached does not. The start date
    // is not looked at.
    return a.Exists() && !dd::Reached(a.Internal(end_field), order_.date);
  }

  // The patient's current assignment to `team`, or "".
  std::string TeamAssignment(const std::string& dfn, const std::string& team) {
    // The first match in index order wins. Team and end date are both tested because a patient may
    // have ended assignments to the same team as well as assignments to others.
    for (const std::string& ien : Indexed("404.42", dfn)) {
      dd::RecordView a = Record("404.42", ien);
      if (a.Internal(".03") == team && Current(a, ".09")) return ien;
    }
    return "";
  }

  // The patient's current assignment to `position`, or "".
  std::string PositionAssignment(const std::string& dfn, const std::string& position) {
    // A position assignment points at a team assignment rather than at the patient, so the search
    // takes two steps: the patient's team assignments, then the position assignments under each.
    for (const std::string& team_asgn : Indexed("404.42", dfn))
      for (const std::string& ien : Indexed("404.43", team_asgn)) {
        dd::RecordView a = Record("404.43", ien);
        if (a.Internal(".02") == position && Current(a, ".04")) return ien;
      }
    return "";
  }

  // With a maximum of 30 and a count of 29 one more patient is filed, Counted() makes it 30, and
  // the next is refused. A target with no maximum entered is not limited.
  bool Full() const { return max_ && count_ >= *max_; }

  // Adds a new team assignment's fields to `f` and returns the same object for chaining, without
  // filing it. "+1," stands for the entry to be created, so `f` may also hold changes to existing
  // entries but must not already use "+1," for another new one. The caller files it and looks up
  // the new number under "+1".
  auth::ServerFiling& NewTeamAssignment(auth::ServerFiling& f, const std::string& dfn,
                                        const std::string& type, const std::string& restrict) {
    return f.Set("404.42", ".01", "+1,", dfn)
        .Set("404.42", ".02", "+1,", order_.date)
        .Set("404.42", ".03", "+1,", order_.team)
        .Set("404.42", ".08", "+1,", type)
        .Set("404.42", ".1", "+1,", restrict)
        .Set("404.42", ".11", "+1,", order_.user)
        .Set("404.42", ".12", "+1,", now_);
  }

  // Files a new position assignment within `team_asgn` and returns its number.
  std::string NewPositionAssignment(const std::string& team_asgn) {
    // Any order type other than "1" gives the role "0".
    std::string role = order_.type == "1" ? "1" : "0";
    return auth::ServerFiling()
        .Set("404.43", ".01", "+1,", team_asgn)
        .Set("404.43", ".02", "+1,", order_.position)
        .Set("404.43", ".03", "+1,", order_.date)
        .Set("404.43", ".05", "+1,", role)
        .Set("404.43", ".06", "+1,", order_.user)
        .Set("404.43", ".07", "+1,", now_)
        .File(ctx_, kRespectLocks)
        .at("+1");
  }

  // The patient's current assignment to the target team, made when there is none; `f` may
  // already hold other values of the same filing. A primary-care role goes only under a
  // primary-care team assignment: one made for it is a primary-care one, and the filer's
  // assignment rules refuse the patient who has another primary-care team, or whose existing
  // assignment to the team is not a primary-care one.
  std::string TeamAssignmentFor(const std::string& dfn, auth::ServerFiling f) {
    const bool role = order_.type == "1";
    if (std::string ien = TeamAssignment(dfn, order_.team); !ien.empty()) {
      // A position is added under the team assignment, which another user may be editing.
      if (!ctx_.caller.locks->FreeOfOthers(dd::TopLevelRoot(*ctx_.dd, "404.42").Child(ien)))
        throw auth::FilingRefused("team assignment " + ien + " is locked",
                                  {{"110", kLockedByOther}});
      // `f` holds something when a reassignment ends the old position, and that must be filed here
      // because no new team assignment is there to carry it. For a plain assignment it is empty
      // and nothing is filed.
      if (!f.empty()) f.File(ctx_, kRespectLocks);
      return ien;
    }
    // Changes already in `f` go into the same filing as the new team assignment.
    return NewTeamAssignment(f, dfn, role ? "1" : "99", "0").File(ctx_, kRespectLocks).at("+1");
  }

  Outcome AssignTeam(const std::string& dfn) {
    // Tested before the maximum, so a patient already on the team is reported as such even when
    // the team is full.
    if (!TeamAssignment(dfn, order_.team).empty())
      return Skip(std::string(dd::assignment_texts::kAlreadyOnTeam));
    if (Full()) return Skip("the team is at its maximum");
    auth::ServerFiling f;
    return {true, NewTeamAssignment(f, dfn, order_.type, order_.restrict_consults)
                      .File(ctx_, kRespectLocks)
                      .at("+1")};
  }

  Outcome AssignPosition(const std::string& dfn) {
    if (!PositionAssignment(dfn, order_.position).empty())
      return Skip("already assigned to the position");
    if (Full()) return Skip("the position is at its maximum");
    store::Transaction both(ctx_.connection);
    // The argument is evaluated first, so the team assignment exists before the position
    // assignment that refers to it. If either filing throws, the Commit below is not reached.
    Outcome filed{true, NewPositionAssignment(TeamAssignmentFor(dfn, {}))};
    both.Commit();
    return filed;
  }

  Outcome ReassignTeam(const std::string& dfn, const std::string& old) {
    dd::RecordView a = Record("404.42", old);
    // The key's second piece is checked against the stored entry: it must belong to this patient,
    // be for the team the order moves patients from, and still be current. This keeps a mismatched
    // or outdated key from ending some other assignment.
    if (old.empty() || a.Internal(".01") != dfn || a.Internal(".03") != order_.from_team ||
        !Current(a, ".09"))
      return Skip("team assignment " + old + " is not a current assignment to team " +
                  order_.from_team);
    if (!TeamAssignment(dfn, order_.team).empty())
      return Skip(std::string(dd::assignment_texts::kAlreadyOnTeam));
    if (Full()) return Skip("the team is at its maximum");
    auth::ServerFiling f;
    // Positions still held under the old team assignment end on the same date, so none stays open
    // beneath an assignment that has ended.
    for (const std::string& ien : Indexed("404.43", old))
      if (Current(Record("404.43", ien), ".04")) f.Set("404.43", ".04", ien + ",", order_.date);
    f.Set("404.42", ".09", old + ",", order_.date)
        .Set("404.42", ".13", old + ",", order_.user)
        .Set("404.42", ".14", old + ",", now_);
    // Ending the positions, ending the old team assignment and creating the new one are a single
    // filing, which is why no transaction is opened here as the position methods do.
    return {true, NewTeamAssignment(f, dfn, order_.type, order_.restrict_consults)
                      .File(ctx_, kRespectLocks)
                      .at("+1")};
  }

  Outcome ReassignPosition(const std::string& dfn, const std::string& old) {
    dd::RecordView a = Record("404.43", old);
    // The position entry names neither patient nor team, so both are checked through the team
    // assignment it points to.
    dd::RecordView team_asgn = Record("404.42", a.Internal(".01"));
    if (old.empty() || a.Internal(".02") != order_.from_position ||
        team_asgn.Internal(".01") != dfn || team_asgn.Internal(".03") != order_.from_team)
      return Skip("position assignment " + old + " is not an assignment to position " +
                  order_.from_position);
    if (!PositionAssignment(dfn, order_.position).empty())
      return Skip("already assigned to the position");
    if (Full()) return Skip("the position is at its maximum");
    // A patient picked among those discharged from the position keeps that discharge; the
    // new assignment is added all the same.
    auth::ServerFiling ending;
    // When the old assignment has already ended, `ending` stays empty and its recorded end date,
    // user and time are left untouched.
    if (Current(a, ".04"))
      ending.Set("404.43", ".04", old + ",", order_.date)
          .Set("404.43", ".08", old + ",", order_.user)
          .Set("404.43", ".09", old + ",", now_);
    store::Transaction both(ctx_.connection);
    // The old position's end is handed to TeamAssignmentFor, which files it before the new
    // position is added. The surrounding transaction keeps a refusal of the new position from
    // leaving the patient with the old one ended.
    Outcome filed{true, NewPositionAssignment(TeamAssignmentFor(dfn, std::move(ending)))};
    both.Commit();
    return filed;
  }

  store::Globals& g_;
  const BulkOrder& order_;
  // Must stay declared ahead of today_, which is initialised from it; members are initialised in
  // declaration order whatever the constructor's list says.
  dd::DdContext ctx_;
  dd::ActivityMemo activity_;
  dd::FmDate today_;
  // Taken once when the filer is built, so the assignments made in one pass over a run carry the
  // same time stamp.
  std::string now_;
  std::optional<long> max_;
  long count_ = 0;
};

BulkAction ActionOf(const std::string& text) {
  // The action is stored as its number, 0 for AssignTeam to 3 for ReassignPosition, so reordering
  // the enumerators would change the meaning of runs still queued. Empty text reads as 0.
  return static_cast<BulkAction>(std::stoi("0" + text));
}

// Rebuilds the order from its two nodes, in the piece order RecordRun wrote. The keys are left
// empty, as FileRun fetches them one at a time.
BulkOrder ReadOrder(store::Globals& g, const std::string& run) {
  BulkOrder o;
  std::vector<std::string> head = Pieces(g.Get(RunNode(run, "0")).value_or(""), "^");
  std::vector<std::string> a = Pieces(g.Get(RunNode(run, "A")).value_or(""), "^");
  // Pads a short or absent node with empty strings so that the fixed indexes below stay in range.
  head.resize(6);
  a.resize(9);
  o.user = head[0];
  o.procedure = head[1];
  o.team = a[0], o.position = a[1], o.date = a[2], o.type = a[3], o.restrict_consults = a[4];
  o.from_team = a[5], o.from_position = a[6], o.capacity = a[7] == "1";
  o.action = ActionOf(a[8]);
  return o;
}

// Replaces the status and the two counts and keeps user, procedure and queue time:
// "12^P^QUEUED^T^0^0" with 8 filed and 2 skipped becomes "12^P^DONE^T^8^2". Call it within a
// transaction, as it reads the node before rewriting it.
void SetFigures(store::Globals& g, const std::string& run, const BulkFigures& f) {
  std::vector<std::string> head = Pieces(g.Get(RunNode(run, "0")).value_or(""), "^");
  head.resize(6);
  head[2] = f.status;
  head[4] = std::to_string(f.filed);
  head[5] = std::to_string(f.skipped);
  g.Set(RunNode(run, "0"), Join(head, "^"));
}

}  // namespace

std::string RecordRun(store::Connection& c, const BulkOrder& order) {
  store::Transaction tx(c);
  store::Globals g(c);
  // Stepping backwards from the empty subscript gives the highest run number, or "" when there is
  // no run, in which case numbering starts at 1. Reading it in the transaction that writes the new
  // run ties the number to its use.
  std::string last = g.Order(kRuns.Child(""), -1);
  std::string run = std::to_string((last.empty() ? 0 : std::stoll(last)) + 1);
  g.Set(RunNode(run, "0"), Join({order.user, order.procedure, "QUEUED",
                                 dd::InternalDate(dd::ClockNow(true)), "0", "0"},
                                "^"));
  g.Set(RunNode(run, "A"),
        Join({order.team, order.position, order.date, order.type, order.restrict_consults,
              order.from_team, order.from_position, order.capacity ? "1" : "0",
              std::to_string(static_cast<int>(order.action))},
             "^"));
  // Keys are numbered from 1 without gaps. FileRun depends on this, as it takes the first missing
  // number for the end of the run.
  for (size_t i = 0; i < order.keys.size(); ++i)
    g.Set(RunNode(run, "K").Child(std::to_string(i + 1)), order.keys[i]);
  tx.Commit();
  return run;
}

// Walks the keys in number order, filing each and writing its result, and commits in batches. A
// store failure leaves by exception with the status still QUEUED. The returned figures cover
// earlier passes too, but `total` is filled by ReportRun, not here.
BulkFigures FileRun(store::Connection& c, store::LockOwner& locks, net::Log& log,
                    const std::string& run, const std::atomic<bool>& stop,
                    const std::vector<std::string>* recorded) {
  const auto started = std::chrono::steady_clock::now();
  // Every patient's filing reads the team, the user and the file's header again, and reads
  // back the entry it has just written.
  store::NodeCaching caching(c);
  store::Globals g(c);
  const BulkOrder order = ReadOrder(g, run);
  RunFiler filer(c, g, order, locks);
  const store::GlobalRef keys = RunNode(run, "K"), results = RunNode(run, "R");
  BulkFigures figures;
  auto tally = [&](const std::string& result) {
    ++(Piece(result, "^", 1) == "FILED" ? figures.filed : figures.skipped);
  };
  // Results are written in the order of the keys, so the run goes on after the last one.
  std::string done = g.Order(results.Child(""), -1);
  // When a run is resumed, the results of earlier passes are counted first, so the final figures
  // describe the whole run and not just this pass.
  if (!done.empty()) {
    store::Transaction reading(c);
    g.Walk(results, [&](const std::vector<std::string>&, std::string_view result) {
      tally(std::string(result));
      return true;
    });
    reading.Commit();
  }
  // Yields the i-th key, counted from 1, or nothing past the end. `recorded` is a vector counted
  // from 0, hence i - 1, and must hold the same keys in the same order as the store.
  auto key_at = [&](long long i, const std::string& n) -> std::optional<std::string> {
    if (!recorded) return g.Get(keys.Child(n));
    if (i > static_cast<long long>(recorded->size())) return std::nullopt;
    return (*recorded)[i - 1];
  };
  std::optional<store::Transaction> batch;
  int in_batch = 0;
  // With results up to 500 the run resumes at 501. The stop flag is looked at between patients, so
  // one already begun is completed along with its result.
  for (long long i = done.empty() ? 1 : std::stoll(done) + 1; !stop; ++i) {
    const std::string n = std::to_string(i);
    const std::optional<std::string> stored = key_at(i, n);
    if (!stored) break;
    const std::string& key = *stored;
    // The transaction is opened when a patient is at hand, so a run with no keys left opens no
    // batch. The filer's memo is cleared at each new batch.
    if (!batch) {
      batch.emplace(c);
      filer.NewTransaction();
    }
    Outcome outcome{false, ""};
    try {
      outcome = filer.File(key);
    } catch (const auth::FilingRefused& e) {
      outcome = Skip(SkipReason(e));
    } catch (const store::StoreError&) {
      // This handler has to stand before the general one. Recorded as a skip, a store failure
      // would give the patient a result, and the next pass would go past someone who was never
      // filed.
      throw;  // the store failed, not the patient: the run stops, to be taken up again
    } catch (const std::runtime_error& e) {
      outcome = Skip(e.what());
    }
    tally(outcome.Node());
    // Skipped patients get a result as well; without one the run would resume at them again and
    // the numbering of the results would have a gap.
    g.Set(results.Child(n), outcome.Node());
    if (outcome.filed) {
      filer.Counted();
    } else {
      log.Line("bulk run " + run + ": patient " + Piece(key, "^", 1) +
               " skipped: " + outcome.detail);
    }
    // Skipped patients count towards the batch too, as each has written a result.
    if (++in_batch == kPatientsPerCommit) {
      batch->Commit();
      batch.reset();
      in_batch = 0;
    }
  }
  // Commits the last, partly filled batch, including when the loop was ended by the stop flag.
  if (batch) batch->Commit();
  batch.reset();
  figures.status = stop ? "QUEUED" : "DONE";
  {
    // The status changes after all results are committed. If the process ends in between, the run
    // is still QUEUED; the next pass finds no key left and just marks it DONE.
    store::Transaction tx(c);
    SetFigures(g, run, figures);
    tx.Commit();
  }
  log.Line("bulk run " + run + " (" + order.procedure + ") for user " + order.user + " " +
           figures.status + ": filed " + std::to_string(figures.filed) + ", skipped " +
           std::to_string(figures.skipped) + " in " +
           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - started)
                              .count()) +
           " ms");
  return figures;
}

// Counts the results themselves instead of reading the header's figures, which are written at the
// end of a pass, so a run in progress shows the results committed so far.
std::optional<BulkReport> ReportRun(store::Connection& c, const std::string& run, size_t limit) {
  store::Transaction reading(c);
  store::Globals g(c);
  const std::optional<std::string> head = g.Get(RunNode(run, "0"));
  if (!head) return std::nullopt;
  BulkReport report;
  report.user = Piece(*head, "^", 1);
  report.procedure = Piece(*head, "^", 2);
  report.figures.status = Piece(*head, "^", 3);
  const store::GlobalRef keys = RunNode(run, "K"), results = RunNode(run, "R");
  // Keys are numbered from 1 without gaps, so the last number is also how many there are.
  const std::string last = g.Order(keys.Child(""), -1);
  report.figures.total = last.empty() ? 0 : std::stoi(last);
  const store::GlobalRef patients = dd::TopLevelRoot(dd::StandardDictionary(), "2");
  g.Walk(results, [&](const std::vector<std::string>& subscripts, std::string_view result) {
    if (result.substr(0, result.find('^')) == "FILED") {
      ++report.figures.filed;
      return true;
    }
    // Counting goes on past the limit though listing stops. With a limit of 20 and 23 skipped, 20
    // are listed and the closing line says 3 more.
    if (++report.figures.skipped > static_cast<int>(limit)) return true;
    // The result's last subscript is the patient's number in the run, and the key under the same
    // number holds the DFN.
    const std::string dfn = Piece(g.Get(keys.Child(subscripts.back())).value_or(""), "^", 1);
    const std::string name = Piece(g.Get(patients.Child(dfn).Child("0")).value_or(""), "^", 1);
    report.skipped.push_back((name.empty() ? "patient" : name) + " (" + dfn +
                             "): " + std::string(result.substr(result.find('^') + 1)));
    return true;
  });
  if (report.figures.skipped > static_cast<int>(limit))
    report.skipped.push_back("... and " + std::to_string(report.figures.skipped - limit) +
                             " more skipped (bulk run " + run + ")");
  reading.Commit();
  return report;
}

// Deletes in several short transactions so that a long clean-up does not hold one open throughout.
// With 45 runs due, the commits cover 20, 20 and 5.
int64_t PruneRuns(store::Connection& c, long cutoff) {
  constexpr int kRunsPerCommit = 20;
  store::Globals g(c);
  int64_t removed = 0;
  std::string run;
  for (bool more = true; more;) {
    store::Transaction tx(c);
    for (int n = 0; n < kRunsPerCommit;) {
      // `run` is declared outside the loops, so each transaction carries on after the last run
      // visited. Stepping on from a deleted run works because Order looks for the next subscript
      // in sequence.
      run = g.Order(kRuns.Child(run), 1);
      if (run.empty()) {
        more = false;
        break;
      }
      std::string head = g.Get(RunNode(run, "0")).value_or("");
      // A run still QUEUED is kept however old it is, since the worker may yet take it up. Runs
      // passed over do not add to `n`, which counts deletions.
      if (Piece(head, "^", 3) != "DONE" || !Before(Piece(head, "^", 4), cutoff)) continue;
      g.Kill(kRuns.Child(run));
      ++removed, ++n;
    }
    tx.Commit();
  }
  return removed;
}

BulkRuns::BulkRuns(store::Database& db, store::LockTable& locks, net::Log& log)
    : db_(db), locks_(locks), log_(log) {
  store::Database::Lease c = db_.Acquire();
  store::Globals g(*c);
  // No lock is needed while filling the queue, as the worker thread does not exist yet. The runs
  // go in by ascending number and are due at once, so the worker takes them in that order.
  for (std::string n = g.Order(kRuns.Child(""), 1); !n.empty(); n = g.Order(kRuns.Child(n), 1))
    if (Piece(g.Get(RunNode(n, "0")).value_or(""), "^", 3) == "QUEUED")
      queued_.emplace(Clock::now(), n);
  if (!queued_.empty()) log_.Line("bulk runs taken up again: " + std::to_string(queued_.size()));
  // Started last, since Work uses the queue, the mutex and the stop flag as soon as it runs.
  worker_ = std::thread([this] { Work(); });
}

BulkRuns::~BulkRuns() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the worker cannot test the flag, miss the notification and then
    // wait for good. FileRun reads the same flag without the mutex, which is why it is atomic.
    stop_ = true;
  }
  wake_.notify_all();
  // Waits for the patient being filed and the closing commits, so the database, lock table and log
  // must outlive this object.
  worker_.join();
}

std::string BulkRuns::Queue(store::Connection& c, const BulkOrder& order) {
  // The run is stored before the worker hears of it, as FileRun reads the order from the store by
  // number. If recording throws, nothing is queued.
  std::string run = RecordRun(c, order);
  log_.Line("bulk run " + run + " (" + order.procedure + ") queued for user " + order.user + ": " +
            std::to_string(order.keys.size()) + " patients");
  {
    std::lock_guard lock(mutex_);
    queued_.emplace(Clock::now(), run);
  }
  wake_.notify_all();
  return run;
}

// Runs on the worker thread, one run at a time. The mutex is held except while a run is being
// filed, and after each wait the loop tests everything again, so a wake-up without cause does no
// harm.
void BulkRuns::Work() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (queued_.empty()) {
      wake_.wait(lock);
      continue;
    }
    // The map is sorted by due time, so the first entry is the next one due. A run queued
    // meanwhile is due at once, and its notification cuts this wait short.
    if (queued_.begin()->first > Clock::now()) {
      wake_.wait_until(lock, queued_.begin()->first);
      continue;
    }
    std::string run = queued_.begin()->second;
    queued_.erase(queued_.begin());
    // Released for the length of the run, otherwise Queue and the destructor would block until it
    // was finished.
    lock.unlock();
    bool again = false;
    try {
      // The connection and lock owner belong to this attempt and are given back before the mutex
      // is taken again, also when the run throws.
      store::Database::Lease c = db_.Acquire();
      store::LockOwner owner(locks_);
      again = FileRun(*c, owner, log_, run, stop_).status == "QUEUED";
    } catch (const std::exception& e) {
      log_.Line("bulk run " + run + " stays queued, to be taken up again in " +
                std::to_string(kRetry.count()) + " s: " + e.what());
      again = true;
    }
    lock.lock();
    // When stopping, the run is not put back in memory; its status in the store is enough for the
    // next start to find it.
    if (again && !stop_) queued_.emplace(Clock::now() + kRetry, run);
  }
}

}  // namespace zepa::rpc
