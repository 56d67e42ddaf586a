/*
 * Keeps patient extras, access and mail logs, appointments and waiting-list entries as "^"-joined
 * nodes in the global store. Appointments and new waiting-list entries take two writes, the record
 * and an index to find it by, which have to stay in step. PruneMailNotices opens its own
 * transactions; the other functions open none.
 */
#include "server/rpc/site_records.h"

#include "common/piece.h"
#include "server/rpc/kept_dates.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

store::GlobalRef Extras(const std::string& dfn) {
  return {"DPT", {dfn, "ZEPA"}};
}

store::GlobalRef WaitList() {
  return {"SCWL", {}};
}

// The next number below `ref` after the highest one there.
std::string NextNumber(store::Globals& g, const store::GlobalRef& ref) {
  // With 1, 7 and "B" below `ref`, the walk goes from "B" back to 7 and the answer is 8. Gaps are
  // not filled, but a removed highest number is given out again.
  std::string last = g.Order(ref.Child(""), -1);
  // Index subscripts ("B") collate after numbers, so step back over them.
  while (!last.empty() && last.find_first_not_of("0123456789") != std::string::npos)
    last = g.Order(ref.Child(last), -1);
  return std::to_string(last.empty() ? 1 : std::stoll(last) + 1);
}

}  // namespace

PatientExtras ReadPatientExtras(store::Globals& g, const std::string& dfn) {
  std::string node = g.Get(Extras(dfn)).value_or("");
  return {Piece(node, "^", 1), Piece(node, "^", 2), Piece(node, "^", 3)};
}

void WritePatientExtras(store::Globals& g, const std::string& dfn, const PatientExtras& e) {
  // Replaces all three pieces, so a caller changing one must pass the others as read.
  g.Set(Extras(dfn), e.sensitivity + "^" + e.means_test_date + "^" + e.means_test_category);
}

void RecordSensitiveAccess(store::Globals& g, const std::string& dfn, const std::string& when,
                           const std::string& user) {
  store::GlobalRef log = Extras(dfn).Child("ACCESS");
  g.Set(log.Child(NextNumber(g, log)), when + "^" + user);
}

void RecordMailNotice(store::Globals& g, const std::string& dfn, const std::string& line) {
  store::GlobalRef mail = Extras(dfn).Child("MAIL");
  g.Set(mail.Child(NextNumber(g, mail)), line);
}

int64_t PruneMailNotices(store::Connection& c, long cutoff) {
  constexpr int kPatientsPerCommit = 500;
  store::Globals g(c);
  int64_t removed = 0;
  std::string dfn;
  for (bool more = true; more;) {
    store::Transaction tx(c);
    for (int n = 0; n < kPatientsPerCommit; ++n) {
      // `dfn` outlives the transaction, so each batch resumes after the last subscript seen: 1,200
      // of them are committed at 500, 1,000 and 1,200.
      dfn = g.Order(store::GlobalRef{"DPT", {dfn}}, 1);
      if (dfn.empty()) {
        more = false;
        break;
      }
      store::GlobalRef mail = Extras(dfn).Child("MAIL");
      // Order finds what follows `k` even after that node was killed, so the walk goes on after a
      // removal.
      for (std::string k = g.Order(mail.Child(""), 1); !k.empty(); k = g.Order(mail.Child(k), 1))
        if (Before(Piece(g.Get(mail.Child(k)).value_or(""), "^", 3), cutoff)) {
          g.Kill(mail.Child(k));
          ++removed;
        }
    }
    tx.Commit();
  }
  return removed;
}

void AddAppointment(store::Globals& g, const Appointment& a) {
  g.Set(Extras(a.dfn).Child("APPT").Child(a.when), a.clinic + "^" + a.status);
  g.Set({"SC", {a.clinic, "ZEPA", "APPT", a.when, a.dfn}}, "");
}

std::string AddToWaitList(store::Globals& g, WaitListEntry e) {
  e.ien = NextNumber(g, WaitList());
  // Pieces 7 to 9 are not written, so they read back empty, which marks the entry open.
  g.Set(WaitList().Child(e.ien).Child("0"),
        Join({e.dfn, e.team, e.position, e.entered, e.user, e.comment}, "^"));
  g.Set(WaitList().Child("B").Child(e.dfn).Child(e.ien), "");
  return e.ien;
}

std::optional<WaitListEntry> WaitListEntryOf(store::Globals& g, const std::string& ien) {
  // Digits only, so that "B" is not taken for an entry.
  if (ien.empty() || ien.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::optional<std::string> node = g.Get(WaitList().Child(ien).Child("0"));
  if (!node) return std::nullopt;
  auto p = [&](int n) { return Piece(*node, "^", n); };
  return WaitListEntry{ien, p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9)};
}

void CloseWaitListEntry(store::Globals& g, const WaitListEntry& e, const std::string& disposition,
                        const std::string& when, const std::string& user) {
  // Rewrites the whole node from `e`, which must hold the entry as read. The "B" node stays.
  g.Set(WaitList().Child(e.ien).Child("0"),
        Join({e.dfn, e.team, e.position, e.entered, e.user, e.comment, disposition, when, user},
             "^"));
}

std::vector<WaitListEntry> WaitListOf(store::Globals& g, const std::string& dfn) {
  std::vector<WaitListEntry> out;
  if (dfn.empty()) return out;
  store::GlobalRef index = WaitList().Child("B").Child(dfn);
  for (std::string n = g.Order(index.Child(""), 1); !n.empty(); n = g.Order(index.Child(n), 1)) {
    std::optional<WaitListEntry> e = WaitListEntryOf(g, n);
    // The index still lists closed entries, so they are dropped here.
    if (e && e->disposition.empty()) out.push_back(std::move(*e));
  }
  return out;
}

}  // namespace zepa::rpc
