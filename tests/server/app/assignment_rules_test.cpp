// The rules of patients' team and position assignments, as "DDR FILER" keeps them for the
// assignment windows through a real zepa-server; the bulk filings keep the same ones
// (bulk_filing_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>

#include "server/dd/fm_date.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// "[Data]" for a filing made; for a refusal, the reason the user reads (the last line of the
// first error's text).
std::string Outcome(const Lines& filed) {
  // The empty check must come first, because front() on an empty vector is undefined.
  if (!filed.empty() && filed.front() == "[Data]") return "[Data]";
  // Finding the first end marker picks the first error when several are reported; without a marker
  // the search stops at the end and the answer's last line is used.
  auto end = std::find(filed.begin(), filed.end(), "[END_diERRORS]");
  // An empty answer, or one that opens with the marker, has no line before it to read.
  return end == filed.begin() ? "(nothing)" : *(end - 1);
}

// Each line reads file^field^entry^value and goes out under subscripts counted from "1". The entry
// "+1," files a new record, while a number such as "5," edits that existing one.
Lines File(AppSession& s, const std::vector<std::string>& lines) {
  wire::Param values{wire::Kind::List, "", {}};
  for (size_t i = 0; i < lines.size(); ++i)
    values.list.emplace_back(std::to_string(i + 1), lines[i]);
  return s.Lines("DDR FILER", {Literal("EDIT"), values, Literal("")});
}

// All lines share "+1," and so describe one new record. Type "99" is OTHER and "1" is primary
// care. Dates are in internal form, the year less 1700 and then month and day, so 3210301 is
// 03/01/2021.
std::vector<std::string> NewTeamAssignment(const std::string& dfn, const std::string& team,
                                           const std::string& assigned,
                                           const std::string& discharged = "",
                                           const std::string& type = "99") {
  std::vector<std::string> lines = {"404.42^.01^+1,^" + dfn, "404.42^.02^+1,^" + assigned,
                                    "404.42^.03^+1,^" + team, "404.42^.08^+1,^" + type};
  // The discharge line is left out when no date is given, which files an open assignment.
  if (!discharged.empty()) lines.push_back("404.42^.09^+1,^" + discharged);
  return lines;
}

// The first argument is the number of a team assignment, not of a patient. Role "1" asks for
// primary care and "0" does not.
std::vector<std::string> NewPositionAssignment(const std::string& team_assignment,
                                               const std::string& position,
                                               const std::string& assigned,
                                               const std::string& role) {
  return {"404.43^.01^+1,^" + team_assignment, "404.43^.02^+1,^" + position,
          "404.43^.03^+1,^" + assigned, "404.43^.05^+1,^" + role};
}

TEST(AssignmentRules, TheFilerRefusesAssignmentsTheWindowsWouldNeverMake) {
  ServerProcess server;
  AppSession clerk(server, "ZEPA,CLERK");
  // Taken once, so that all rows filed as of today carry the same date.
  const std::string today = dd::InternalDate(dd::ClockNow(false));
  // Keep the rows in order. FOSTER's assignment [5] must become OTHER before the primary-care role
  // under it is refused and the plain one accepted. ADAMS's change to OTHER must come while her
  // RED PHYSICIAN position is still open, so before the last row ends it. Several rows sit on
  // either side of a limit: an unassignment on 3210101 is refused but one on 3210104, the day the
  // position began, is filed, and GOLD TEAM is refused today yet accepted for dates when it was
  // active.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string outcome;
  };
  // In order: a row may rely on what the rows before it filed.
  const Case cases[] = {
      {"EVANS to GOLD TEAM, inactive since 06/30/2022", NewTeamAssignment("5", "3", today),
       "The team is not active."},
      {"EVANS to GOLD TEAM while it was active, as history",
       NewTeamAssignment("5", "3", "3210301", "3220101"), "[Data]"},
      {"EVANS to RED TEAM, discharged three days before she is assigned",
       NewTeamAssignment("5", "1", "3270104", "3270101"),
       "The date discharged may not be before the date assigned."},
      {"FOSTER's [5] discharge set before her assignment of 06/01/2021",
       {"404.42^.09^5,^3210531"},
       "The date discharged may not be before the date assigned."},
      {"IBSEN's [6] assignment date moved past her discharge of 01/01/2022",
       {"404.42^.02^6,^3220102"},
       "The date discharged may not be before the date assigned."},
      {"ADAMS to RED TEAM a second time", NewTeamAssignment("1", "1", today),
       "The patient is already assigned to this team."},
      {"ADAMS to RED TEAM from next year, her current one still open",
       NewTeamAssignment("1", "1", "3280101"), "The patient is already assigned to this team."},
      {"IBSEN back on RED TEAM, which discharged her on 01/01/2022",
       NewTeamAssignment("10", "1", today), "[Data]"},
      {"FOSTER's [5] assignment becomes OTHER", {"404.42^.08^5,^99"}, "[Data]"},
      {"FOSTER in RED VACANT [4] with the primary-care role under it",
       NewPositionAssignment("5", "4", today, "1"),
       "A primary care position assignment needs a primary care team assignment."},
      {"FOSTER in RED VACANT [4] without the role", NewPositionAssignment("5", "4", today, "0"),
       "[Data]"},
      {"FOSTER in GOLD COUNSELOR [6], inactive", NewPositionAssignment("5", "6", today, "0"),
       "The position is not active."},
      {"ADAMS's [1] assignment becomes OTHER under her primary-care RED PHYSICIAN",
       {"404.42^.08^1,^99"},
       "A primary care position assignment needs a primary care team assignment."},
      {"ADAMS's [1] RED PHYSICIAN unassigned before it began",
       {"404.43^.04^1,^3210101"},
       "The date unassigned may not be before the date assigned."},
      {"ADAMS's [1] RED PHYSICIAN unassigned the day it began",
       {"404.43^.04^1,^3210104"},
       "[Data]"},
  };
  // EXPECT lets the later rows run after a mismatch, so one wrong outcome can bring on others
  // further down; look at the first failure first.
  for (const Case& c : cases) EXPECT_EQ(Outcome(File(clerk, c.lines)), c.outcome) << c.what;
}

}  // namespace
}  // namespace zepa::test
