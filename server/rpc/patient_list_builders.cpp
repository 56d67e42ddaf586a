#include "server/rpc/patient_list_builders.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <unordered_set>

#include "common/piece.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/rpc/date_text.h"
#include "server/store/mnumber.h"

namespace zepa::rpc {
namespace {

constexpr std::string_view kOpenEnd = "9999999";

// The internal date a subscript names: `fallback` when it is empty (or "-1", which clients send
// for today), the value itself when it is a date or the open end; anything else is refused.
std::string DateOf(AppCall& call, const dd::Request& list, std::string_view name,
                   const std::string& fallback) {
  std::string value = list.Value(name);
  if (value.empty() || value == "-1" || value == "\"\"") return fallback;
  if (value == kOpenEnd || dd::ParseInternalDate(value)) return value;
  throw ParameterError("Remote procedure " + Quoted(call.request().call.procedure) + ": " +
                       std::string(name) + " \"" + value + "\" is not a date.");
}

// A subscript the builder cannot do without.
std::string Required(AppCall& call, const dd::Request& list, std::string_view name) {
  std::string value = list.Value(name);
  if (value.empty())
    throw ParameterError("Remote procedure " + Quoted(call.request().call.procedure) + " needs " +
                         std::string(name) + ".");
  return value;
}

// Whether a record running from `from` to `to` (empty: no end) is in force at some time from
// `begin` to `end`, both days included.
bool Overlaps(const std::string& from, const std::string& to, const std::string& begin,
              const std::string& end) {
  return !from.empty() && !Earlier(end, from) && (to.empty() || Earlier(begin, to));
}

// Not yet ended on `day`: in force then, or from a later day.
bool NotEndedBy(const std::string& to, const std::string& day) {
  return to.empty() || Earlier(day, to);
}

std::string DatesShown(const std::string& from, const std::string& to) {
  return to.empty() ? DateText(from) : DateText(from) + " to " + DateText(to);
}

// The day of an internal date and time: 3240115 for 3240115.09.
std::string DayOf(const std::string& when) {
  return when.substr(0, when.find('.'));
}

// Collects one line per patient and hands them back in name order. A list may hold every
// patient of the site, so each record offered is written once, as the line the list shows, into
// one shared buffer; the list is that buffer put in order, with four bytes a line for the order.
class Collector {
 public:
  Collector(AppCall& call, LineForm form)
      : call_(call),
        form_(form),
        patients_(dd::TopLevelRoot(*call.dd().dd, "2")),
        name_(*call.dd().dd->Find("2")->FindField(".01")) {}

  // Offers a patient's record; the earliest record of a patient is kept. `shown()` gives the
  // dates (or text) shown beside the name; it is not asked for a filing's lines.
  template <typename Shown>
  void Offer(const std::string& dfn, const std::string& key, const std::string& date,
             Shown&& shown) {
    if (dfn.empty() || excluded_.contains(dfn)) return;
    if (dfn != last_dfn_) {
      last_dfn_ = dfn;
      last_name_ = Piece(call_.globals().Get(patients_.Child(dfn).Child(name_.node)).value_or(""),
                         "^", name_.piece);
    }
    if (form_ == LineForm::Filing)
      offered_.Add(dfn + "^" + last_name_);
    else
      offered_.Add(Join({dfn, last_name_, key, date, "", shown()}, "^"));
  }
  void Exclude(const std::string& dfn) { excluded_.insert(dfn); }

  PatientLines Lines() {
    // By name, then patient, then date (of two records of one date, the one offered first);
    // then the first line of each patient, the earliest of its records.
    std::vector<uint32_t> order(offered_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorted in place, the offering order deciding the last ties (a stable sort would take a
    // buffer of half the list).
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      std::string_view x = offered_.Added(a), y = offered_.Added(b);
      if (int names = PieceOf(x, 1).compare(PieceOf(y, 1)); names != 0) return names < 0;
      std::string_view dfn_x = PieceOf(x, 0), dfn_y = PieceOf(y, 0);
      if (dfn_x != dfn_y) return store::NumericValue(dfn_x) < store::NumericValue(dfn_y);
      std::string_view date_x = PieceOf(x, 3), date_y = PieceOf(y, 3);
      if (Earlier(date_x, date_y)) return true;
      if (Earlier(date_y, date_x)) return false;
      return a < b;
    });
    order.erase(std::unique(order.begin(), order.end(),
                            [&](uint32_t a, uint32_t b) {
                              return PieceOf(offered_.Added(a), 0) == PieceOf(offered_.Added(b), 0);
                            }),
                order.end());
    offered_.Reorder(std::move(order));
    return std::move(offered_);
  }

 private:
  // Piece `n` (from 0) of a line: DFN ^ name ^ key ^ date ^ ^ dates shown.
  static std::string_view PieceOf(std::string_view line, int n) {
    for (; n > 0; --n) {
      size_t caret = line.find('^');
      line = caret == std::string_view::npos ? std::string_view() : line.substr(caret + 1);
    }
    return line.substr(0, line.find('^'));
  }

  AppCall& call_;
  const LineForm form_;
  const store::GlobalRef patients_;   // the entries of file 2
  const dd::Field& name_;             // and the field of their names
  EntryList offered_;                 // the lines of the records offered, as offered
  std::string last_dfn_, last_name_;  // the patient offered last and the name
  std::unordered_set<std::string> excluded_;
};

store::GlobalRef IndexOf(AppCall& call, std::string_view file, std::string_view xref) {
  return dd::TopLevelRoot(*call.dd().dd, file).Child(std::string(xref));
}

// Calls visit(second value, entry) for every entry an index of two values holds under `value`:
// root(xref, value, second, entry), in one walk of the index.
void EachPair(AppCall& call, std::string_view file, std::string_view xref, const std::string& value,
              const std::function<void(const std::string&, const std::string&)>& visit) {
  if (value.empty()) return;
  store::GlobalRef under = IndexOf(call, file, xref).Child(value);
  const size_t depth = under.subscripts.size() + 2;
  call.globals().Walk(under, [&](const std::vector<std::string>& subscripts, std::string_view) {
    if (subscripts.size() == depth) visit(subscripts[depth - 2], subscripts[depth - 1]);
    return true;
  });
}

struct TeamAssignment {
  std::string ien, dfn, assigned, discharged, type;
};

// The assignments of a team, through its index (team, patient, assignment).
void EachTeamAssignment(AppCall& call, const std::string& team,
                        const std::function<void(const TeamAssignment&)>& visit) {
  EachPair(call, "404.42", "ATMPT", team, [&](const std::string& dfn, const std::string& ien) {
    dd::RecordView a = call.Record("404.42", ien);
    visit({ien, dfn, a.Internal(".02"), a.Internal(".09"), a.Internal(".08")});
  });
}

struct PositionAssignment {
  std::string ien, dfn, assigned, unassigned;
};

// The assignments of a position, through its index (position, team assignment, assignment).
void EachPositionAssignment(AppCall& call, const std::string& position,
                            const std::function<void(const PositionAssignment&)>& visit) {
  EachPair(call, "404.43", "APTPA", position,
           [&](const std::string& team_assignment, const std::string& ien) {
             dd::RecordView a = call.Record("404.43", ien);
             visit({ien, call.Record("404.42", team_assignment).Internal(".01"), a.Internal(".03"),
                    a.Internal(".04")});
           });
}

// Multiple assignment leaves out the patients the target already has: those assigned to the
// target POSITION when one is sent, else those assigned to the target TEAM (not yet discharged,
// future assignments included).
Collector AssignmentCandidates(AppCall& call, const dd::Request& list, LineForm form) {
  Collector c(call, form);
  std::string today = call.Today();
  if (std::string position = list.Value("POSITION"); !position.empty()) {
    EachPositionAssignment(call, position, [&](const PositionAssignment& a) {
      if (NotEndedBy(a.unassigned, today)) c.Exclude(a.dfn);
    });
  } else {
    EachTeamAssignment(call, list.Value("TEAM"), [&](const TeamAssignment& a) {
      if (NotEndedBy(a.discharged, today)) c.Exclude(a.dfn);
    });
  }
  return c;
}

// "SC BLD PAT CLN LIST": patients enrolled in CLINIC and not discharged from it as of today,
// through the clinic's index of enrollments (clinic, patient, enrollment). Key: the enrollment
// (an entry of the patient's clinic enrollments); date: enrolled.
PatientLines ClinicEnrollments(AppCall& call, const dd::Request& list, LineForm form) {
  std::string clinic = Required(call, list, "CLINIC");
  Collector c = AssignmentCandidates(call, list, form);
  std::string today = call.Today();
  const dd::Dictionary& dict = *call.dd().dd;
  const dd::FileDef& enrollments = *dict.Find("2.001");
  const dd::Field &enrolled_in = *enrollments.FindField(".01"),
                  &discharged = *enrollments.FindField(".02"),
                  &enrolled_on = *enrollments.FindField(".03");
  EachPair(call, "2", "ACLN", clinic, [&](const std::string& dfn, const std::string& ien) {
    auto where = dd::Locate(dict, enrollments, {dfn});
    dd::RecordView e(dict, call.globals(), *where, ien, call.dd().Today());
    if (e.Internal(enrolled_in) == clinic && NotEndedBy(e.Internal(discharged), today)) {
      std::string enrolled = e.Internal(enrolled_on);
      c.Offer(dfn, ien, enrolled, [&] { return DateText(enrolled); });
    }
  });
  return c.Lines();
}

// The appointments of a clinic from `begin` to `end` (days included) that were not cancelled,
// kept as ^SC(clinic,"ZEPA","APPT",date.time,dfn) with their status at
// ^DPT(dfn,"ZEPA","APPT",date.time) (see server/rpc/site_records.h). Key: the clinic; date:
// the appointment's date and time.
void OfferAppointments(AppCall& call, Collector& c, const std::string& clinic,
                       const std::string& begin, const std::string& end) {
  dd::IndexScan scan(call.globals(), {"SC", {clinic, "ZEPA", "APPT"}}, false);
  scan.All(std::nullopt, [&](const std::string& when) {
    if (Earlier(end, DayOf(when))) return false;
    if (Earlier(DayOf(when), begin)) return true;
    scan.Entries(when, std::nullopt, [&](const std::string& dfn) {
      std::string node = call.globals().Get({"DPT", {dfn, "ZEPA", "APPT", when}}).value_or("");
      if (!Piece(node, "^", 2).starts_with("CANCELLED"))
        c.Offer(dfn, clinic, when, [&] { return DateText(DayOf(when)); });
      return true;
    });
    return true;
  });
}

// "SC BLD PAT APT LIST": patients with an appointment in CLINIC from BEGIN to END.
PatientLines ClinicAppointments(AppCall& call, const dd::Request& list, LineForm form) {
  std::string clinic = Required(call, list, "CLINIC");
  std::string today = call.Today();
  Collector c = AssignmentCandidates(call, list, form);
  OfferAppointments(call, c, clinic, DateOf(call, list, "BEGIN", today),
                    DateOf(call, list, "END", today));
  return c.Lines();
}

// "SC BLD PAT SCDE LIST": patients with an appointment from BEGIN to END in any clinic whose
// stop code is STOPCODE (an entry of file 40.7).
PatientLines StopCodeAppointments(AppCall& call, const dd::Request& list, LineForm form) {
  std::string stop_code = Required(call, list, "STOPCODE");
  std::string today = call.Today();
  std::string begin = DateOf(call, list, "BEGIN", today), end = DateOf(call, list, "END", today);
  Collector c = AssignmentCandidates(call, list, form);
  dd::EntryNumbers(call.globals(), dd::TopLevelRoot(*call.dd().dd, "44"), false, std::nullopt,
                   [&](const std::string& clinic) {
                     if (call.Record("44", clinic).Internal("8") == stop_code)
                       OfferAppointments(call, c, clinic, begin, end);
                     return true;
                   });
  return c.Lines();
}

// "SC BLD PAT TM LIST": patients assigned to FROMTEAM and not discharged as of today.
PatientLines TeamEnrollment(AppCall& call, const dd::Request& list, LineForm form) {
  std::string team = Required(call, list, "FROMTEAM");
  std::string today = call.Today();
  Collector c = AssignmentCandidates(call, list, form);
  EachTeamAssignment(call, team, [&](const TeamAssignment& a) {
    if (NotEndedBy(a.discharged, today))
      c.Offer(a.dfn, a.ien, a.assigned, [&] { return DatesShown(a.assigned, a.discharged); });
  });
  return c.Lines();
}

// "SC BLD PAT POS LIST": patients assigned to FROMPOS and not unassigned as of today.
PatientLines PositionEnrollment(AppCall& call, const dd::Request& list, LineForm form) {
  std::string position = Required(call, list, "FROMPOS");
  std::string today = call.Today();
  Collector c = AssignmentCandidates(call, list, form);
  EachPositionAssignment(call, position, [&](const PositionAssignment& a) {
    if (NotEndedBy(a.unassigned, today))
      c.Offer(a.dfn, a.ien, a.assigned, [&] { return DatesShown(a.assigned, a.unassigned); });
  });
  return c.Lines();
}

// "SC BLD NOPC TM LIST": patients who on DATE (today for "-1") hold a position assignment with
// the primary-care role but no primary-care team assignment. Only the position assignments
// whose time in force the patient's primary-care teams do not wholly cover can be such, and the
// filer keeps those in an index by patient; each is judged here on DATE. Key: that position
// assignment; piece 6: the position's name.
PatientLines PrimaryCareWithoutTeam(AppCall& call, const dd::Request& list, LineForm form) {
  std::string day = DateOf(call, list, "DATE", call.Today());
  Collector c = AssignmentCandidates(call, list, form);
  std::string patient;  // the patient whose teams were read last
  bool has_pc_team = false;
  const store::GlobalRef gaps = dd::PrimaryCareGapsRoot(*call.dd().dd);
  const size_t depth = gaps.subscripts.size() + 2;
  call.globals().Walk(gaps, [&](const std::vector<std::string>& subscripts, std::string_view) {
    if (subscripts.size() != depth) return true;
    const std::string &dfn = subscripts[depth - 2], &ien = subscripts[depth - 1];
    dd::RecordView a = call.Record("404.43", ien);
    std::string assigned = a.Internal(".03");
    if (a.Internal(".05") != "1" || !Overlaps(assigned, a.Internal(".04"), day, day) ||
        call.Record("404.42", a.Internal(".01")).Internal(".01") != dfn)
      return true;
    if (dfn != patient) {
      patient = dfn;
      has_pc_team = false;
      for (const std::string& team_asgn : call.Indexed("404.42", "B", dfn)) {
        dd::RecordView t = call.Record("404.42", team_asgn);
        if (t.Internal(".08") == "1" && Overlaps(t.Internal(".02"), t.Internal(".09"), day, day))
          has_pc_team = true;
      }
    }
    if (!has_pc_team)
      c.Offer(dfn, ien, assigned,
              [&] { return call.Record("404.57", a.Internal(".02")).Internal(".01"); });
    return true;
  });
  return c.Lines();
}

// "SCMC BLD TEAM PAT LIST": patients whose assignment to FROMTEAM is in force at some time from
// BEGIN to END: reassignment asks with today for both (who is on the team today), the review
// before an inactivation with the inactivation date and the open end (who would still be on the
// team then or later, future assignments included).
PatientLines TeamReassignment(AppCall& call, const dd::Request& list, LineForm form) {
  std::string team = Required(call, list, "FROMTEAM");
  std::string today = call.Today();
  std::string begin = DateOf(call, list, "BEGIN", today), end = DateOf(call, list, "END", today);
  Collector c(call, form);
  EachTeamAssignment(call, team, [&](const TeamAssignment& a) {
    if (Overlaps(a.assigned, a.discharged, begin, end))
      c.Offer(a.dfn, a.ien, a.assigned, [&] { return DatesShown(a.assigned, a.discharged); });
  });
  return c.Lines();
}

// "SCMC BLD POS PAT LIST": patients of FROMPOS chosen by ASSIGNSTAT over FROMDATE to TODATE:
//   "0" assigned: assigned by TODATE and not unassigned by then;
//   "1" discharged: unassigned after FROMDATE and by TODATE (in force within the range, gone at
//       its end);
//   "2" both: in force at some time in the range. The review before an inactivation asks "2"
//       from the inactivation date to the open end.
PatientLines PositionReassignment(AppCall& call, const dd::Request& list, LineForm form) {
  std::string position = Required(call, list, "FROMPOS");
  std::string today = call.Today();
  std::string from = DateOf(call, list, "FROMDATE", today);
  std::string to = DateOf(call, list, "TODATE", today);
  std::string status = list.Value("ASSIGNSTAT").empty() ? "0" : list.Value("ASSIGNSTAT");
  if (status != "0" && status != "1" && status != "2")
    throw ParameterError("Remote procedure " + Quoted(call.request().call.procedure) +
                         " takes ASSIGNSTAT 0 (assigned), 1 (discharged) or 2 (both).");
  Collector c(call, form);
  EachPositionAssignment(call, position, [&](const PositionAssignment& a) {
    bool in_range = Overlaps(a.assigned, a.unassigned, from, to);
    bool gone_by_end = !a.unassigned.empty() && !Earlier(to, a.unassigned);
    bool wanted = status == "2" || (status == "0" ? !gone_by_end : gone_by_end);
    if (in_range && wanted)
      c.Offer(a.dfn, a.ien, a.assigned, [&] { return DatesShown(a.assigned, a.unassigned); });
  });
  return c.Lines();
}

constexpr ListBuilder kBuilders[] = {
    {"SC BLD PAT CLN LIST", "SCCLPT", ClinicEnrollments},
    {"SC BLD PAT SCDE LIST", "SCSCDE", StopCodeAppointments},
    {"SC BLD PAT APT LIST", "SCAPP", ClinicAppointments},
    {"SC BLD PAT TM LIST", "SCTEAM", TeamEnrollment},
    {"SC BLD NOPC TM LIST", "SCPCNO", PrimaryCareWithoutTeam},
    {"SC BLD PAT POS LIST", "SCPOS", PositionEnrollment},
    {"SCMC BLD TEAM PAT LIST", "SCTEAM", TeamReassignment},
    {"SCMC BLD POS PAT LIST", "SCPOS", PositionReassignment},
};

}  // namespace

const ListBuilder* FindListBuilder(std::string_view procedure) {
  for (const ListBuilder& b : kBuilders)
    if (b.procedure == procedure) return &b;
  return nullptr;
}

}  // namespace zepa::rpc
