/*
 * Computes report documents from the stored files. BuildReport looks the definition's name up in a
 * table of member functions, constructs a Run and calls the function found on it. The constructor
 * comes first because it settles the period and the opening criteria, which the builders then read
 * or add to. A builder narrows teams, positions, clinics or practitioners by the query's
 * selections, follows indexes through Data to the entries wanted, and puts rows, groups and totals
 * into the one document the Run holds. That document is moved out at the end, so a Run serves for
 * a single report.
 */
#include "server/rpc/report_builder.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/dd/index_scan.h"
#include "server/dd/record_view.h"
#include "server/rpc/date_text.h"
#include "server/store/globals.h"

namespace zepa::rpc {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads the entries the reports are made of.
class Data {
 public:
  // Keeps a reference to the context, which must outlive this object, and reads through the
  // context's own connection.
  explicit Data(dd::DdContext& ctx) : ctx_(ctx), g_(ctx.connection) {}

  // The file must be in the dictionary: what Find and Locate return is dereferenced without a
  // test.
  dd::RecordView View(std::string_view file, const std::string& ien) {
    const dd::Dictionary& dict = *ctx_.dd;
    return dd::RecordView(dict, g_, *dd::Locate(dict, *dict.Find(file), {}), ien, ctx_.Today());
  }
  // An empty entry number gives an empty name, so a pointer field that is not set prints as a
  // blank cell instead of leading to a lookup.
  std::string Name(std::string_view file, const std::string& ien) {
    return ien.empty() ? "" : View(file, ien).Internal(dd_numbers::kNameField);
  }
  std::vector<std::string> All(std::string_view file) {
    std::vector<std::string> out;
    dd::EntryNumbers(g_, Root(file), false, std::nullopt, [&](const std::string& ien) {
      out.push_back(ien);
      return true;
    });
    return out;
  }
  // The entries an index holds under `value`.
  std::vector<std::string> Indexed(std::string_view file, const char* xref,
                                   const std::string& value) {
    std::vector<std::string> out;
    // A pointer that is not set has nothing filed under it, and returning here keeps an empty
    // subscript out of the scan.
    if (value.empty()) return out;
    dd::IndexScan(g_, Root(file).Child(xref), false)
        .Entries(value, std::nullopt, [&](const std::string& ien) {
          out.push_back(ien);
          return true;
        });
    return out;
  }
  // The entries of an index of two values under `value`: root(xref, value, second, entry).
  std::vector<std::string> IndexedPairs(std::string_view file, const char* xref,
                                        const std::string& value) {
    std::vector<std::string> out;
    if (value.empty()) return out;
    // Adding the index name and the value to the root makes the second value the first level the
    // scan sees. With nodes (7,2,31) and (7,3,40) in the index, the value 7 gives entry 31 from
    // second value 2 and entry 40 from 3.
    dd::IndexScan scan(g_, Root(file).Child(xref).Child(value), false);
    scan.All(std::nullopt, [&](const std::string& second) {
      scan.Entries(second, std::nullopt, [&](const std::string& entry) {
        out.push_back(entry);
        return true;
      });
      return true;
    });
    return out;
  }
  // Calls seen(patient, date.time) for every appointment at the clinic from `begin` to `end`,
  // both days included: ^SC(clinic,"ZEPA","APPT",date.time,patient).
  void Appointments(const std::string& clinic, const std::string& begin, const std::string& end,
                    const std::function<void(const std::string&, const std::string&)>& seen) {
    store::GlobalRef appts =
        Root(dd_numbers::hospital_location::kFile).Child(clinic).Child("ZEPA").Child("APPT");
    // Order gives the node after the one named, so without the Data test a node filed under
    // exactly `begin`, a date with no time, would be passed over.
    std::string first = g_.Data(appts.Child(begin)) ? begin : g_.Order(appts.Child(begin), 1);
    for (std::string when = first; !when.empty(); when = g_.Order(appts.Child(when), 1)) {
      // Nodes come in time order, so the first one past the last day ends the walk. The time is
      // cut off before comparing; otherwise an appointment at 14:00 on the last day could count as
      // later than that day.
      if (Earlier(end, when.substr(0, when.find('.')))) break;
      store::GlobalRef at = appts.Child(when);
      for (std::string dfn = g_.Order(at.Child(""), 1); !dfn.empty();
           dfn = g_.Order(at.Child(dfn), 1))
        seen(dfn, when);
    }
  }

  // The clinic enrollments of a patient: clinic ^ discharged ^ enrolled ^ type.
  std::vector<std::string> Enrollments(const std::string& dfn) {
    std::vector<std::string> out;
    store::GlobalRef ce = Root(dd_numbers::patient::kFile).Child(dfn).Child("CE");
    dd::EntryNumbers(g_, ce, false, std::nullopt, [&](const std::string& n) {
      // An entry without a zero node becomes an empty string. Its pieces are empty as well, so it
      // has no start date and Overlaps rejects it.
      out.push_back(g_.Get(ce.Child(n).Child("0")).value_or(""));
      return true;
    });
    return out;
  }

 private:
  store::GlobalRef Root(std::string_view file) { return dd::TopLevelRoot(*ctx_.dd, file); }
  dd::DdContext& ctx_;
  store::Globals g_;
};

// One report being computed. The constructor fills in the title, the print time and the criteria;
// a builder then sets the columns, adds groups and sets the totals. The context, definition and
// query are held by reference and must outlive the Run. Cells are placed by position, so a
// builder's rows must follow the order of its columns.
struct Run {
  dd::DdContext& ctx;
  const ReportDefinition& def;
  const Query& q;
  Data data;
  std::string begin, end;
  bool summary;
  ReportDocument doc;

  Run(dd::DdContext& c, const ReportDefinition& d, const Query& query, const std::string& printed)
      : ctx(c), def(d), q(query), data(c), summary(query.Field("chkSummary") == "YES") {
    std::string today = dd::InternalDate(ctx.Today());
    // Each empty date becomes today on its own, and the pair is then put in order. With only an
    // end date of last Monday, the period first reads today to last Monday and is swapped to run
    // from last Monday to today. Overlaps relies on `begin` not being after `end`.
    begin = q.Field("txtBeginDate").empty() ? today : q.Field("txtBeginDate");
    end = q.Field("txtEndDate").empty() ? today : q.Field("txtEndDate");
    if (Earlier(end, begin)) std::swap(begin, end);
    doc.title = def.name;
    doc.printed = printed;
    if (!q.name.empty()) doc.criteria.push_back("Query: " + q.name);
    if (def.HasField("txtBeginDate") || def.HasField("txtEndDate"))
      doc.criteria.push_back("Date range: " + DateText(begin) + " to " + DateText(end));
    if (summary) doc.criteria.push_back("Summary only");
    for (const SelectionKind& k : SelectionKinds()) {
      // Kinds the definition does not offer get no criteria line; an offered kind with nothing
      // selected is shown as "all".
      if (!def.FindFile(k.kind)) continue;
      std::vector<std::string> names;
      for (const QuerySelection& s : q.Of(k.kind)) names.push_back(s.name);
      doc.criteria.push_back(Label(k.kind) + ": " + (names.empty() ? "all" : Join(names, ", ")));
    }
  }

  static std::string Label(const std::string& kind) {
    static const std::map<std::string, std::string> labels = {
        {"DIVISION", "Divisions"}, {"TEAM", "Teams"},     {"PRACTITIONER", "Practitioners"},
        {"ROLE", "Roles"},         {"CLINIC", "Clinics"}, {"USERCLASS", "User classes"}};
    // at() throws for a kind not in the table, so a kind added to SelectionKinds and offered by a
    // definition needs a label here too.
    return labels.at(kind);
  }

  // Returns entry numbers, not names. Teams and PositionChosen take an empty set to mean that this
  // kind sets no restriction.
  std::set<std::string> Chosen(const std::string& kind) const {
    std::set<std::string> out;
    for (const QuerySelection& s : q.Of(kind)) out.insert(s.ien);
    return out;
  }

  // In force on the day: begun by then and not yet ended (an end date takes effect on its day).
  static bool InForceOn(const std::string& from, const std::string& to, const std::string& day) {
    // For the 31st, an assignment that begins on the 31st is in force, while one that ends on the
    // 31st is not. An empty end date means it is still open; an empty start date means it never
    // began.
    return !from.empty() && !Earlier(day, from) && (to.empty() || Earlier(day, to));
  }

  // In force at some time from the beginning to the end of the period, both days included; an
  // end date takes effect on its day.
  bool Overlaps(const std::string& from, const std::string& to) const {
    // For a period from the 10th to the 20th, an assignment starting on the 20th counts and one
    // starting on the 21st does not; one ending on the 10th is already over, while one ending on
    // the 11th still counts.
    return !from.empty() && !Earlier(end, from) && (to.empty() || Earlier(begin, to));
  }

  // The teams chosen, else those of the divisions chosen, else all; in name order.
  std::vector<std::string> Teams() {
    std::set<std::string> teams = Chosen("TEAM"), divisions = Chosen("DIVISION");
    std::vector<std::pair<std::string, std::string>> named;
    for (const std::string& t : data.All(dd_numbers::team::kFile)) {
      // Chosen teams take precedence: once there are some, the division test below is not applied.
      // The walk goes over the teams on file, so a chosen number that is no longer there simply
      // drops out.
      if (!teams.empty() && !teams.contains(t)) continue;
      dd::RecordView v = data.View(dd_numbers::team::kFile, t);
      if (teams.empty() && !divisions.empty() &&
          !divisions.contains(v.Internal(dd_numbers::team::kInstitution)))
        continue;
      named.emplace_back(v.Internal(dd_numbers::team::kName), t);
    }
    // Pairs compare by name and then by entry number, which gives teams of the same name a fixed
    // order.
    std::sort(named.begin(), named.end());
    std::vector<std::string> out;
    for (auto& [name, t] : named) out.push_back(t);
    return out;
  }

  // Both filters must pass: with a role and a user class chosen, a position that has only the role
  // is left out.
  bool PositionChosen(const dd::RecordView& p) const {
    std::set<std::string> roles = Chosen("ROLE"), classes = Chosen("USERCLASS");
    return (roles.empty() ||
            roles.contains(p.Internal(dd_numbers::team_position::kStandardRole))) &&
           (classes.empty() || classes.contains(p.Internal(dd_numbers::team_position::kUserClass)));
  }

  std::string Ssn(const std::string& dfn) {
    std::string ssn = data.View(dd_numbers::patient::kFile, dfn)
                          .Internal(dd_numbers::patient::kSocialSecurityNumber);
    // Only the last four characters are shown, which is the width of the SSN column; a shorter
    // value is given whole.
    return ssn.size() >= 4 ? ssn.substr(ssn.size() - 4) : ssn;
  }

  // Rows whose first cell is the patient's name, sorted by the chosen sort: by name, or by
  // the date in column `date_column`, then by name.
  void Sort(Rows& rows, size_t date_column) const {
    const bool by_date = q.Field("cboSort").find("DATE") != std::string::npos;
    // Differing dates decide first when sorting by date, and equal dates fall through to the name.
    // Rows equal in both keep the order in which they were added. Each row must have a cell at
    // `date_column`.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      if (by_date && a[date_column] != b[date_column]) {
        auto key = [](const std::string& mdy) {  // mm/dd/yyyy -> yyyymmdd
          // Compared as text, 12/31/2023 would come after 01/05/2024; as 20231231 and 20240105
          // they sort correctly. Text that is not ten characters long is compared as it stands, so
          // an empty date comes first.
          return mdy.size() == 10 ? mdy.substr(6) + mdy.substr(0, 2) + mdy.substr(3, 2) : mdy;
        };
        return key(a[date_column]) < key(b[date_column]);
      }
      return a[0] < b[0];
    });
  }

  // A summary keeps the heading and total but drops the rows. Callers therefore work out the total
  // from their rows before moving them in here.
  void Group(std::string heading, Rows rows, std::string total) {
    doc.groups.push_back(
        {std::move(heading), summary ? Rows{} : std::move(rows), std::move(total)});
  }

  static std::string Count(size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  }

  // One group per team, with a row for each team assignment that overlaps the period. The widths
  // add up to 74, and the five gaps between columns make a line of 79 characters; a longer cell,
  // such as a long list of positions, is cut to its column when printed.
  void TeamPatientListing() {
    doc.columns = {{"Patient", 24},    {"SSN", 4}, {"Assigned", 10},
                   {"Discharged", 10}, {"PC", 2},  {"Positions", 24}};
    std::set<std::string> patients;
    size_t teams = 0;
    for (const std::string& team : Teams()) {
      Rows rows;
      for (const std::string& a :
           data.IndexedPairs(dd_numbers::team_assignment::kFile, "ATMPT", team)) {
        dd::RecordView v = data.View(dd_numbers::team_assignment::kFile, a);
        if (!Overlaps(v.Internal(dd_numbers::team_assignment::kDateAssigned),
                      v.Internal(dd_numbers::team_assignment::kDateDischarged)))
          continue;
        std::string dfn = v.Internal(dd_numbers::team_assignment::kPatient);
        std::vector<std::string> positions;
        // Position assignments hang off the team assignment, not the patient, so this finds the
        // positions held under this one assignment. Each is tested against the period separately,
        // since it can begin later or end sooner than the team assignment.
        for (const std::string& pa : data.Indexed(dd_numbers::position_assignment::kFile, "B", a)) {
          dd::RecordView p = data.View(dd_numbers::position_assignment::kFile, pa);
          if (Overlaps(p.Internal(dd_numbers::position_assignment::kPositionAssignedDate),
                       p.Internal(dd_numbers::position_assignment::kPositionUnassignedDate)))
            positions.push_back(
                data.Name(dd_numbers::team_position::kFile,
                          p.Internal(dd_numbers::position_assignment::kTeamPosition)));
        }
        // The set counts a patient listed under two teams once in the report's final total.
        patients.insert(dfn);
        rows.push_back(
            {data.Name(dd_numbers::patient::kFile, dfn), Ssn(dfn),
             DateText(v.Internal(dd_numbers::team_assignment::kDateAssigned)),
             DateText(v.Internal(dd_numbers::team_assignment::kDateDischarged)),
             v.Internal(dd_numbers::team_assignment::kTeamAssignmentType) == "1" ? "PC" : "",
             Join(positions, ", ")});
      }
      Sort(rows, 2);
      // A team with no patients in the period still counts and still gets its group, with a total
      // of 0.
      ++teams;
      std::string name = data.Name(dd_numbers::team::kFile, team);
      std::string total = "Patients on " + name + ": " + std::to_string(rows.size());
      Group("TEAM: " + name, std::move(rows), total);
    }
    doc.totals = {"Teams: " + std::to_string(teams),
                  "Patients: " + std::to_string(patients.size())};
  }

  // Compares each chosen position's limit with its patient assignments. The count takes in every
  // assignment that overlaps the period, so two that followed one another within it count as two,
  // and the final total adds assignments, not distinct patients.
  void PositionAssignmentSummary() {
    doc.columns = {{"Position", 26}, {"Role", 24}, {"Max", 6}, {"Patients", 8}, {"Open", 6}};
    size_t positions = 0, assigned = 0;
    for (const std::string& team : Teams()) {
      Rows rows;
      size_t team_count = 0;
      for (const std::string& p : data.Indexed(dd_numbers::team_position::kFile, "C", team)) {
        dd::RecordView v = data.View(dd_numbers::team_position::kFile, p);
        if (!PositionChosen(v)) continue;
        size_t count = 0;
        for (const std::string& pa :
             data.IndexedPairs(dd_numbers::position_assignment::kFile, "APTPA", p)) {
          dd::RecordView a = data.View(dd_numbers::position_assignment::kFile, pa);
          if (Overlaps(a.Internal(dd_numbers::position_assignment::kPositionAssignedDate),
                       a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate)))
            ++count;
        }
        std::string max = v.Internal(dd_numbers::team_position::kMaxNumberOfPatients);
        // No limit leaves the cell blank. Otherwise the result stops at zero: a limit of 10 with
        // 12 assignments gives 0, not -2. The count is made signed before subtracting so that the
        // difference can go below zero and be caught.
        std::string open =
            max.empty() ? "" : std::to_string(std::max<long>(0, std::stol(max) - long(count)));
        rows.push_back({v.Internal(dd_numbers::team_position::kPosition),
                        data.Name(dd_numbers::standard_position::kFile,
                                  v.Internal(dd_numbers::team_position::kStandardRole)),
                        max, std::to_string(count), open});
        team_count += count;
      }
      // A team with no chosen position gets no group and adds nothing to the totals.
      if (rows.empty()) continue;
      // The position name is the first cell, so rows sort by it and then by the cells that follow.
      std::sort(rows.begin(), rows.end());
      positions += rows.size();
      assigned += team_count;
      std::string name = data.Name(dd_numbers::team::kFile, team);
      std::string total = Count(rows.size(), "position", "positions") + ", " +
                          Count(team_count, "patient assignment", "patient assignments");
      Group("TEAM: " + name, std::move(rows), total);
    }
    doc.totals = {"Positions: " + std::to_string(positions),
                  "Patient assignments: " + std::to_string(assigned)};
  }

  // Describes teams from their current fields; the period plays no part in which positions are
  // listed. Each selected team adds its own lines to the criteria and totals, plus a group of
  // positions.
  void TeamProfile() {
    doc.columns = {{"Position", 22}, {"Role", 20}, {"Staff", 20},
                   {"PC", 3},        {"Max", 5},   {"Pts", 4}};
    std::vector<std::string> teams = Teams();
    // Without a selection Teams would return every team, so that case is refused. The second test
    // covers a selection in which no team is on file.
    if (Chosen("TEAM").empty() || teams.empty())
      throw ReportError("TEAM PROFILE reports on one team: select it.");
    for (const std::string& team : teams) {
      dd::RecordView t = data.View(dd_numbers::team::kFile, team);
      Rows rows;
      for (const std::string& p : data.Indexed(dd_numbers::team_position::kFile, "C", team)) {
        dd::RecordView v = data.View(dd_numbers::team_position::kFile, p);
        rows.push_back({v.Internal(dd_numbers::team_position::kPosition),
                        data.Name(dd_numbers::standard_position::kFile,
                                  v.Internal(dd_numbers::team_position::kStandardRole)),
                        v.Internal(dd_numbers::team_position::kCurrentStaffName),
                        v.Internal(dd_numbers::team_position::kPossiblePrimaryPractitioner) == "1"
                            ? "YES"
                            : "NO",
                        v.Internal(dd_numbers::team_position::kMaxNumberOfPatients),
                        v.Internal(dd_numbers::team_position::kCurrentNumberOfPatients)});
      }
      std::sort(rows.begin(), rows.end());
      // With no limit on file the total gives just the number of patients; with a limit of 50 it
      // ends in " of at most 50".
      std::string max = t.Internal(dd_numbers::team::kMaxNumberOfPatients);
      doc.criteria.push_back("Team: " + t.Internal(dd_numbers::team::kName) +
                             "   Phone: " + t.Internal(dd_numbers::team::kTelephoneNumber));
      doc.criteria.push_back(
          "Purpose: " +
          data.Name(dd_numbers::team_purpose::kFile, t.Internal(dd_numbers::team::kPurpose)) +
          "   Primary care: " +
          (t.Internal(dd_numbers::team::kPrimaryCareTeam) == "1" ? "YES" : "NO") +
          "   Status: " + t.External(*t.file().FindField(dd_numbers::team::kCurrentStatus)));
      doc.totals.push_back("Positions: " + std::to_string(rows.size()));
      doc.totals.push_back(
          "Patients on the team today: " + t.Internal(dd_numbers::team::kActualNumberOfPatients) +
          (max.empty() ? "" : " of at most " + max));
      // The empty total makes the printed group end without a total line; the figures are in the
      // document's totals instead.
      Group("POSITIONS OF " + t.Internal(dd_numbers::team::kName), std::move(rows), "");
    }
  }

  // Patients enrolled in, or seen at, the clinics chosen (else those of the divisions chosen,
  // else all) during the period, who have no primary-care team at its end: on no team at all
  // ("Unassigned") or on other teams only ("Assigned").
  void PatientsWithoutPrimaryCareTeam() {
    doc.columns = {{"Patient", 24}, {"SSN", 4}, {"Clinic", 20}, {"Date", 10}, {"Teams", 17}};
    // Anything but "Unassigned", an empty field included, selects patients who are on other teams.
    const bool on_a_team = q.Field("radAssigned") != "Unassigned";
    doc.criteria.push_back(std::string("Team assignment: ") +
                           (on_a_team ? "Assigned (to teams that do not give primary care)"
                                      : "Unassigned (to no team)"));
    std::set<std::string> clinics = Chosen("CLINIC"), divisions = Chosen("DIVISION");
    // Chosen clinics make the divisions irrelevant. With neither chosen, each clinic on file is
    // taken.
    if (clinics.empty())
      for (const std::string& c : data.All(dd_numbers::hospital_location::kFile))
        if (divisions.empty() ||
            divisions.contains(data.View(dd_numbers::hospital_location::kFile, c)
                                   .Internal(dd_numbers::hospital_location::kInstitution)))
          clinics.insert(c);
    // The first clinic and date each patient qualifies by.
    std::map<std::string, std::pair<std::string, std::string>> found;
    // Enrollments are read before appointments, and try_emplace never replaces an entry, so an
    // enrolled patient is shown with the enrollment's clinic and start date even when there is
    // also an appointment. That start date can lie before the period, since the enrollment only
    // has to overlap it.
    for (const std::string& dfn : data.All(dd_numbers::patient::kFile))
      for (const std::string& e : data.Enrollments(dfn))
        if (clinics.contains(Piece(e, "^", 1)) && Overlaps(Piece(e, "^", 3), Piece(e, "^", 2))) {
          found.try_emplace(dfn, Piece(e, "^", 1), Piece(e, "^", 3));
          break;
        }
    // The set holds the numbers as text, so clinic "10" is read before "9"; a patient with
    // appointments at both and no matching enrollment is shown under clinic 10.
    for (const std::string& clinic : clinics)
      data.Appointments(clinic, begin, end, [&](const std::string& dfn, const std::string& when) {
        found.try_emplace(dfn, clinic, when.substr(0, when.find('.')));
      });
    Rows rows;
    for (const auto& [dfn, seen] : found) {
      bool primary = false;
      std::vector<std::string> teams;
      for (const std::string& a : data.Indexed(dd_numbers::team_assignment::kFile, "B", dfn)) {
        dd::RecordView v = data.View(dd_numbers::team_assignment::kFile, a);
        // Unlike the search for patients above, membership is judged on the last day alone: a team
        // left during the period no longer counts.
        if (!InForceOn(v.Internal(dd_numbers::team_assignment::kDateAssigned),
                       v.Internal(dd_numbers::team_assignment::kDateDischarged), end))
          continue;
        primary = primary || v.Internal(dd_numbers::team_assignment::kTeamAssignmentType) == "1";
        teams.push_back(
            data.Name(dd_numbers::team::kFile, v.Internal(dd_numbers::team_assignment::kTeam)));
      }
      // One primary-care assignment rules the patient out. The comparison then drops the wrong
      // half: for "Assigned" (true) a patient with no teams gives true == true and is skipped; for
      // "Unassigned" (false) a patient with a team gives false == false and is skipped.
      if (primary || teams.empty() == on_a_team) continue;
      rows.push_back({data.Name(dd_numbers::patient::kFile, dfn), Ssn(dfn),
                      data.Name(dd_numbers::hospital_location::kFile, seen.first),
                      DateText(seen.second), Join(teams, ", ")});
    }
    Sort(rows, 3);
    // The count is taken before the rows are moved away, and so is right for a summary too.
    size_t n = rows.size();
    Group("", std::move(rows), "");
    doc.totals = {"Patients: " + std::to_string(n)};
  }

  // One group per selected practitioner, in name order, reached through the positions that name
  // the person as current staff member. The period limits the patient assignments, not the time
  // the person held the position.
  void PractitionerPatientListing() {
    doc.columns = {{"Patient", 24},  {"SSN", 4},       {"Team", 16},
                   {"Position", 18}, {"Assigned", 10}, {"PC", 2}};
    std::vector<std::pair<std::string, std::string>> people;
    for (const QuerySelection& s : q.Of("PRACTITIONER"))
      people.emplace_back(data.Name(dd_numbers::new_person::kFile, s.ien), s.ien);
    // This report has no "all" case: an empty selection is an error.
    if (people.empty()) throw ReportError("Select the practitioners to report on.");
    std::sort(people.begin(), people.end());
    std::set<std::string> patients;
    for (const auto& [name, person] : people) {
      Rows rows;
      // Goes through every position on file again for each practitioner, so the time taken grows
      // with the two numbers multiplied.
      for (const std::string& p : data.All(dd_numbers::team_position::kFile)) {
        dd::RecordView v = data.View(dd_numbers::team_position::kFile, p);
        if (v.Internal(dd_numbers::team_position::kCurrentStaffMember) != person ||
            !PositionChosen(v))
          continue;
        std::string team =
            data.Name(dd_numbers::team::kFile, v.Internal(dd_numbers::team_position::kTeam));
        for (const std::string& pa :
             data.IndexedPairs(dd_numbers::position_assignment::kFile, "APTPA", p)) {
          dd::RecordView a = data.View(dd_numbers::position_assignment::kFile, pa);
          if (!Overlaps(a.Internal(dd_numbers::position_assignment::kPositionAssignedDate),
                        a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate)))
            continue;
          // A position assignment is tied to its patient only through the team assignment it
          // points to, hence the extra step.
          std::string dfn =
              data.View(dd_numbers::team_assignment::kFile,
                        a.Internal(dd_numbers::position_assignment::kPatientTeamAssignment))
                  .Internal(dd_numbers::team_assignment::kPatient);
          // Gathered across practitioners, so a patient shared by two of them counts once in the
          // final total.
          patients.insert(dfn);
          rows.push_back(
              {data.Name(dd_numbers::patient::kFile, dfn), Ssn(dfn), team,
               v.Internal(dd_numbers::team_position::kPosition),
               DateText(a.Internal(dd_numbers::position_assignment::kPositionAssignedDate)),
               a.Internal(dd_numbers::position_assignment::kPrimaryCareRole) == "1" ? "PC" : ""});
        }
      }
      Sort(rows, 4);
      std::string total = "Patients of " + name + ": " + std::to_string(rows.size());
      Group("PRACTITIONER: " + name, std::move(rows), total);
    }
    doc.totals = {"Practitioners: " + std::to_string(people.size()),
                  "Patients: " + std::to_string(patients.size())};
  }
};

using Builder = void (Run::*)();

// Keys must equal the definitions' names exactly. A new report needs a Run member and an entry
// here; CanBuild and BuildReport both read this table.
const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = {
      {"TEAM PATIENT LISTING", &Run::TeamPatientListing},
      {"POSITION ASSIGNMENT SUMMARY", &Run::PositionAssignmentSummary},
      {"TEAM PROFILE", &Run::TeamProfile},
      {"PATIENTS WITHOUT A PRIMARY CARE TEAM", &Run::PatientsWithoutPrimaryCareTeam},
      {"PRACTITIONER PATIENT LISTING", &Run::PractitionerPatientListing}};
  return builders;
}

}  // namespace

bool CanBuild(const std::string& report_name) {
  return Builders().contains(report_name);
}

ReportDocument BuildReport(dd::DdContext& ctx, const ReportDefinition& def, const Query& q,
                           const std::string& printed) {
  // Looked up before the Run is made, so an unknown report is refused without reading any data.
  auto builder = Builders().find(def.name);
  if (builder == Builders().end())
    throw ReportError("This server cannot compute the report " + def.name + ".");
  Run run(ctx, def, q, printed);
  // Added before the builder runs, so criteria lines from the builder itself come after the sort.
  if (auto sort = q.Field("cboSort"); !sort.empty()) run.doc.criteria.push_back("Sort: " + sort);
  (run.*(builder->second))();
  // `doc` is a member, not a local variable, so a plain return would copy the whole document.
  return std::move(run.doc);
}

}  // namespace zepa::rpc
