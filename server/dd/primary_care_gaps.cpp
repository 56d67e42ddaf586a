#include "server/dd/primary_care_gaps.h"

#include <optional>
#include <set>
#include <vector>

#include "server/dd/index_scan.h"
#include "server/store/mnumber.h"
#include "server/store/transaction.h"

namespace zepa::dd {
namespace {

constexpr size_t kPatientsPerTransaction = 5000;

// A time in force: from `from` up to the day before `to`; an empty `to` is open.
struct Span {
  std::string from, to;
};

bool Before(const std::string& a, const std::string& b) {
  return store::NumericValue(a) < store::NumericValue(b);
}

// Whether every day of `role` lies within one of `teams`: walks forward from the role's first
// day, each time to the furthest end of the teams in force on the day reached.
bool Covered(const Span& role, const std::vector<Span>& teams) {
  std::string day = role.from;
  while (role.to.empty() || Before(day, role.to)) {
    const Span* furthest = nullptr;
    for (const Span& t : teams) {
      if (Before(day, t.from) || !(t.to.empty() || Before(day, t.to))) continue;
      if (t.to.empty()) return true;
      if (!furthest || Before(furthest->to, t.to)) furthest = &t;
    }
    if (!furthest) return false;
    day = furthest->to;
  }
  return true;
}

// Calls visit(entry) for every entry the file's "B" index holds under `value`.
template <typename Visit>
void EachIndexed(store::Globals& globals, const Dictionary& dd, std::string_view file,
                 const std::string& value, Visit visit) {
  IndexScan(globals, TopLevelRoot(dd, file).Child("B"), false)
      .Entries(value, std::nullopt, [&](const std::string& ien) {
        visit(ien);
        return true;
      });
}

RecordView Record(store::Globals& globals, const Dictionary& dd, std::string_view file,
                  std::string ien, const FmDate& today) {
  return RecordView(dd, globals, *Locate(dd, *dd.Find(file), {}), std::move(ien), today);
}

}  // namespace

store::GlobalRef PrimaryCareGapsRoot(const Dictionary& dd) {
  return TopLevelRoot(dd, "404.43").Child(kPrimaryCareGaps);
}

AssignmentPart PartOf(const RecordView& record) {
  const std::string& file = record.file().number;
  if (file != "404.42" && file != "404.43") return {};
  // A new entry is there from its first value on; until its .01 is filed it weighs nothing.
  std::string first = record.Internal(".01");
  if (first.empty()) return {};
  if (file == "404.42") return {true, record.Internal(".08") == "1", first};
  return {true, record.Internal(".05") == "1", record.Other("404.42", first).Internal(".01")};
}

void KeepPrimaryCareGaps(store::Globals& globals, const Dictionary& dd, const std::string& patient,
                         const FmDate& today) {
  if (patient.empty()) return;
  std::vector<Span> teams;
  std::vector<std::pair<std::string, Span>> roles;  // by position assignment
  EachIndexed(globals, dd, "404.42", patient, [&](const std::string& team_asgn) {
    RecordView t = Record(globals, dd, "404.42", team_asgn, today);
    if (t.Internal(".08") == "1" && !t.Internal(".02").empty())
      teams.push_back({t.Internal(".02"), t.Internal(".09")});
    EachIndexed(globals, dd, "404.43", team_asgn, [&](const std::string& ien) {
      RecordView p = Record(globals, dd, "404.43", ien, today);
      if (p.Internal(".05") == "1" && !p.Internal(".03").empty())
        roles.push_back({ien, {p.Internal(".03"), p.Internal(".04")}});
    });
  });
  std::set<std::string> wanted;
  for (const auto& [ien, span] : roles)
    if (!Covered(span, teams)) wanted.insert(ien);
  // Only what differs is written: on a sound site most patients have nothing here.
  const store::GlobalRef under = PrimaryCareGapsRoot(dd).Child(patient);
  std::vector<std::string> stale;
  const size_t depth = under.subscripts.size();
  globals.Walk(under, [&](const std::vector<std::string>& subscripts, std::string_view) {
    if (subscripts.size() == depth) return true;
    const std::string& ien = subscripts[depth];
    if (subscripts.size() != depth + 1 || !wanted.erase(ien)) stale.push_back(ien);
    return true;
  });
  for (const std::string& ien : stale) globals.Kill(under.Child(ien));
  for (const std::string& ien : wanted) globals.Set(under.Child(ien), "");
}

void PrimaryCareGapChanges::Add(const std::string& patient, bool may_gain) {
  if (!patient.empty()) patients_[patient] |= may_gain;
}

void PrimaryCareGapChanges::Note(const FileDef& file, const AssignmentPart& was,
                                 const AssignmentPart& is) {
  const bool team = file.number == "404.42";
  if (was.exists && is.exists && was.patient != is.patient) {
    // Moved to another patient, with the position assignments under it when it is a team's.
    Add(was.patient, true);
    Add(is.patient, true);
    return;
  }
  const std::string& patient = is.exists ? is.patient : was.patient;
  if (!was.primary_care && !is.primary_care) {
    // A deleted team assignment takes the patient's roles under it away.
    if (team && was.exists && !is.exists) Add(patient, false);
    return;
  }
  Add(patient, team ? was.exists && was.primary_care : is.exists && is.primary_care);
}

void PrimaryCareGapChanges::Keep(store::Globals& globals, const Dictionary& dd,
                                 const FmDate& today) const {
  for (const auto& [patient, may_gain] : patients_)
    if (may_gain || globals.Data(PrimaryCareGapsRoot(dd).Child(patient)) != 0)
      KeepPrimaryCareGaps(globals, dd, patient, today);
}

void BuildPrimaryCareGaps(store::Connection& connection, const Dictionary& dd) {
  store::Globals globals(connection);
  const FmDate today = ClockNow(false);
  IndexScan patients(globals, TopLevelRoot(dd, "404.42").Child("B"), false);
  std::optional<std::string> from;
  for (bool more = true; more;) {
    store::Transaction t(connection);
    size_t done = 0;
    more = false;
    patients.All(from, [&](const std::string& patient) {
      if (done++ == kPatientsPerTransaction) return !(more = true);
      from = patient;
      KeepPrimaryCareGaps(globals, dd, patient, today);
      return true;
    });
    t.Commit();
  }
}

}  // namespace zepa::dd
