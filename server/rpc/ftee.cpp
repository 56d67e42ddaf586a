// The direct primary care FTEE of a team's providers: the list the client shows, and the
// filing of the values the user gave back (field .09 of each current staff assignment).
#include <algorithm>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/server_filing.h"
#include "server/dd/history.h"
#include "server/dd/iens.h"
#include "server/dd/value_check.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"

namespace zepa::rpc {
namespace {

constexpr const char* kSetupKey = "SC ZEPA SETUP";

// The staff assignment (404.52) in force today when it is an active one, "" otherwise.
std::string CurrentAssignment(AppCall& call, const dd::RecordView& position) {
  auto line = dd::LineOn(
      dd::HistoryLines(position, *dd::HistoryOf(dd_numbers::position_assignment_history::kFile),
                       position.ien()),
      call.Today());
  return line && line->status == "1" ? line->ien : "";
}

// Literal team: line 0 team ^ team name ^ rows; then, for each active primary care position
// of the team that someone holds today, in position name order: staff assignment ^ position
// name ^ provider name ^ FTEE ^ position.
Reply BuildList(const Request& req) {
  AppCall call(req);
  std::string team = req.Literal(0);
  std::vector<std::string> rows;
  if (dd::IsEntryNumber(team)) {
    for (const std::string& ien : call.Indexed(dd_numbers::team_position::kFile, "C", team)) {
      dd::RecordView p = call.Record(dd_numbers::team_position::kFile, ien);
      if (p.Internal(dd_numbers::team_position::kPossiblePrimaryPractitioner) != "1" ||
          !dd::ActiveOn(p, *dd::HistoryOf(dd_numbers::position_history::kFile), ien, call.Today()))
        continue;
      std::string assignment = CurrentAssignment(call, p);
      if (assignment.empty()) continue;
      dd::RecordView a = call.Record(dd_numbers::position_assignment_history::kFile, assignment);
      rows.push_back(
          Join({assignment, p.Internal(dd_numbers::team_position::kPosition),
                call.Record(dd_numbers::new_person::kFile,
                            a.Internal(dd_numbers::position_assignment_history::kStaffMember))
                    .Internal(dd_numbers::new_person::kName),
                a.Internal(dd_numbers::position_assignment_history::kDirectPrimaryCareFtee), ien},
               "^"));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const std::string& x, const std::string& y) {
    return Piece(x, "^", 2) < Piece(y, "^", 2);
  });
  std::vector<std::string> out = {
      team + "^" + call.Record(dd_numbers::team::kFile, team).Internal(dd_numbers::team::kName) +
      "^" + std::to_string(rows.size())};
  out.insert(out.end(), rows.begin(), rows.end());
  return Reply::Lines(out);
}

// A list: "0" = "<RESULTS>", then "1", "2", ... = a line of the build list, "^" and the value
// the user gave (empty clears it). "1" when every row was filed; otherwise a text naming the
// row, and nothing is filed.
Reply FileList(const Request& req) {
  AppCall call(req);
  const dd::FileDef& file = *call.dd().dd->Find(dd_numbers::position_assignment_history::kFile);
  const dd::Field& ftee =
      *file.FindField(dd_numbers::position_assignment_history::kDirectPrimaryCareFtee);
  dd::ValueContext values{*call.dd().dd, call.globals(), call.dd().Today()};
  auth::ServerFiling filing;
  for (const auto& [subs, line] : call.List(0).entries()) {
    std::string n = Join(subs, ",");
    if (n == "0") continue;
    std::string row = "Row " + n;
    if (subs.size() != 1 || !dd::IsEntryNumber(n)) return Reply::Lines({row + " is not a row."});
    std::vector<std::string> pieces = Pieces(line, "^");
    if (pieces.size() < 2 || !dd::IsEntryNumber(pieces.front()) ||
        !call.Record(dd_numbers::position_assignment_history::kFile, pieces.front()).Exists())
      return Reply::Lines({row + " names no staff assignment."});
    const std::string &assignment = pieces.front(), &value = pieces.back();
    row += " (" + Piece(line, "^", 2) + ")";
    std::string internal;
    if (!value.empty()) {
      dd::CheckedValue checked = dd::CheckInternal(values, ftee, value);
      if (!checked.ok()) return Reply::Lines({row + ": " + checked.problem});
      internal = checked.internal;
    }
    filing.Set(dd_numbers::position_assignment_history::kFile,
               dd_numbers::position_assignment_history::kDirectPrimaryCareFtee, assignment + ",",
               internal);
  }
  if (!filing.empty()) {
    try {
      filing.File(call.dd());
    } catch (const std::runtime_error& e) {
      return Reply::Lines({std::string("The FTEE values were not filed: ") + e.what()});
    }
  }
  call.Note("direct primary care FTEE filed");
  return Reply::Lines({"1"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SC FTEE BUILD LIST", BuildList, Need::SignOn, kApp},
    {"SC FTEE FILE LIST", FileList, Need::SignOn, kApp, kSetupKey},
};

}  // namespace

std::span<const Procedure> FteeProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
