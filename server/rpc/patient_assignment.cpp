// The procedures behind one patient's team and position assignments: discharging a team
// assignment's positions, whether a position may take the primary-care role, the mail notices
// before and after each change, and enrolling the patient in a position's clinic.
#include <algorithm>
#include <stdexcept>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/server_filing.h"
#include "server/dd/fm_date.h"
#include "server/dd/history.h"
#include "server/dd/iens.h"
#include "server/rpc/app_call.h"
#include "server/rpc/contexts.h"
#include "server/rpc/date_text.h"
#include "server/rpc/procedures.h"
#include "server/rpc/site_records.h"
#include "server/store/transaction.h"

namespace zepa::rpc {
namespace {

bool IsDate(const std::string& text) {
  return dd::ParseInternalDate(text).has_value();
}

// The position assignments of the team assignment that are current on `date`.
std::vector<std::string> CurrentPositions(AppCall& call, const std::string& team_asgn,
                                          const std::string& date) {
  std::vector<std::string> out;
  for (const std::string& ien :
       call.Indexed(dd_numbers::position_assignment::kFile, "B", team_asgn))
    if (!dd::Reached(call.Record(dd_numbers::position_assignment::kFile, ien)
                         .Internal(dd_numbers::position_assignment::kPositionUnassignedDate),
                     date))
      out.push_back(ien);
  return out;
}

// DFN, TMASGN, DATE: every current position assignment of the team assignment is unassigned on
// DATE, all or none. "1", or "0" and the reason.
Reply DischargeTeamPositions(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  const std::string dfn = list.Value("DFN"), team_asgn = list.Value("TMASGN"),
                    date = list.Value("DATE");
  auto refuse = [](const std::string& why) { return Reply::Lines({"0", why}); };
  dd::RecordView a = call.Record(dd_numbers::team_assignment::kFile, team_asgn);
  if (!a.Exists() || a.Internal(dd_numbers::team_assignment::kPatient) != dfn)
    return refuse("There is no team assignment " + team_asgn + " of patient " + dfn + ".");
  if (!IsDate(date)) return refuse("The discharge date is not a date.");
  std::vector<std::string> current = CurrentPositions(call, team_asgn, call.Today());
  auth::ServerFiling filing;
  for (const std::string& ien : current) {
    if (Earlier(date, call.Record(dd_numbers::position_assignment::kFile, ien)
                          .Internal(dd_numbers::position_assignment::kPositionAssignedDate)))
      return refuse("Position assignment " + ien + " begins after the discharge date.");
    filing.Set(dd_numbers::position_assignment::kFile,
               dd_numbers::position_assignment::kPositionUnassignedDate, ien + ",", date);
  }
  if (!filing.empty()) {
    try {
      store::Transaction tx(call.connection());
      filing.File(call.dd(), true);
      tx.Commit();
    } catch (const std::runtime_error& e) {
      return refuse(e.what());
    }
  }
  call.Note("discharged " + std::to_string(current.size()) +
            " position assignment(s) of team "
            "assignment " +
            team_asgn);
  return Reply::Lines({"1"});
}

// DFN, POSITION, DATE: "1" when the position may provide primary care and the patient has no
// other current primary-care position assignment then; else "0^reason".
Reply CheckForPrimaryCarePosition(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  const std::string dfn = list.Value("DFN"), position = list.Value("POSITION");
  std::string date = list.Value("DATE");
  if (!IsDate(date)) date = call.Today();
  dd::RecordView p = call.Record(dd_numbers::team_position::kFile, position);
  if (!p.Exists()) return Reply::Lines({"0^There is no position " + position + "."});
  if (p.Internal(dd_numbers::team_position::kPossiblePrimaryPractitioner) != "1")
    return Reply::Lines({"0^The position cannot provide primary care."});
  for (const std::string& team_asgn : call.Indexed(dd_numbers::team_assignment::kFile, "B", dfn))
    for (const std::string& ien :
         call.Indexed(dd_numbers::position_assignment::kFile, "B", team_asgn)) {
      dd::RecordView a = call.Record(dd_numbers::position_assignment::kFile, ien);
      if (a.Internal(dd_numbers::position_assignment::kPrimaryCareRole) == "1" &&
          !dd::Reached(a.Internal(dd_numbers::position_assignment::kPositionUnassignedDate),
                       date) &&
          a.Internal(dd_numbers::position_assignment::kTeamPosition) != position)
        return Reply::Lines({"0^The patient already has a primary care position."});
    }
  return Reply::Lines({"1"});
}

// A literal kind "^" entry: BT and AT name a team assignment, BP and AP a position assignment.
// The notice is kept with the patient and logged; "1", or "0" for a notice that names nothing.
Reply AssignmentMail(const Request& req) {
  AppCall call(req);
  const std::string text = req.Literal(0);
  const std::string kind = Piece(text, "^", 1), entry = Piece(text, "^", 2);
  std::string team_asgn;
  if (kind == "BT" || kind == "AT")
    team_asgn = entry;
  else if (kind == "BP" || kind == "AP")
    team_asgn = call.Record(dd_numbers::position_assignment::kFile, entry)
                    .Internal(dd_numbers::position_assignment::kPatientTeamAssignment);
  else
    return Reply::Lines({"0"});
  const std::string dfn = call.Record(dd_numbers::team_assignment::kFile, team_asgn)
                              .Internal(dd_numbers::team_assignment::kPatient);
  if (entry.empty() || dfn.empty()) return Reply::Lines({"0"});
  store::Transaction tx(call.connection());
  RecordMailNotice(call.globals(), dfn,
                   kind + "^" + entry + "^" + dd::InternalDate(dd::ClockNow(true)) + "^" +
                       std::to_string(call.user().duz));
  tx.Commit();
  call.Note("mail notice " + kind + " for entry " + entry + " of patient " + dfn);
  return Reply::Lines({"1"});
}

// A reason as one piece of an answer line.
std::string AsPiece(std::string text) {
  std::replace(text.begin(), text.end(), '^', ' ');
  return text;
}

// DFN, CLINIC, DATE, ADD1 ("O" outpatient, "A" other): files the clinic enrollment. "1^1", or
// "0^0^reason". Enrolling is the application's own act, offered to every user of the
// assignment editor: the procedure files the enrollment with the key the file asks of those
// who file it directly.
Reply EnrollInClinic(const Request& req) {
  AppCall call(req);
  const dd::Request& list = call.List(0);
  const std::string dfn = list.Value("DFN"), clinic = list.Value("CLINIC"),
                    date = list.Value("DATE"), type = list.Value("ADD1");
  auto refuse = [](const std::string& why) { return Reply::Lines({"0^0^" + why}); };
  if (!dd::IsEntryNumber(dfn) || !call.Record(dd_numbers::patient::kFile, dfn).Exists())
    return refuse("There is no patient " + dfn + ".");
  if (!dd::IsEntryNumber(clinic) ||
      !call.Record(dd_numbers::hospital_location::kFile, clinic).Exists())
    return refuse("There is no clinic " + clinic + ".");
  if (!IsDate(date)) return refuse("The enrollment date is not a date.");
  if (type != "O" && type != "A") return refuse("The enrollment type must be O or A.");
  dd::DdContext application = call.dd();
  const std::string enrollment_key =
      application.dd->Find(dd_numbers::clinic_enrollment::kFile)->edit_key;
  application.caller.holds_key = [user = call.dd().caller.holds_key,
                                  enrollment_key](std::string_view key) {
    return key == enrollment_key || (user && user(key));
  };
  try {
    store::Transaction tx(call.connection());
    auth::ServerFiling()
        .Set(dd_numbers::clinic_enrollment::kFile, dd_numbers::clinic_enrollment::kClinic,
             "+1," + dfn + ",", clinic)
        .Set(dd_numbers::clinic_enrollment::kFile, dd_numbers::clinic_enrollment::kDateEnrolled,
             "+1," + dfn + ",", date)
        .Set(dd_numbers::clinic_enrollment::kFile, dd_numbers::clinic_enrollment::kEnrollmentType,
             "+1," + dfn + ",", type)
        .File(application);
    tx.Commit();
  } catch (const auth::FilingRefused& e) {
    call.Note("enrollment of patient " + dfn + " in clinic " + clinic + " refused: " + e.what());
    return refuse(AsPiece(e.Reasons()));
  } catch (const std::runtime_error& e) {
    return refuse(AsPiece(e.what()));
  }
  call.Note("patient " + dfn + " enrolled in clinic " + clinic);
  return Reply::Lines({"1^1"});
}

constexpr std::string_view kApp = kApplicationContext;

const Procedure kProcedures[] = {
    {"SCMC DIS TEAM POS", DischargeTeamPositions, Need::SignOn, kApp},
    {"SC CHECK FOR PC POS", CheckForPrimaryCarePosition, Need::SignOn, kApp},
    {"SC PAT ASGN MAILMAN", AssignmentMail, Need::SignOn, kApp},
    {"SC PAT ENROLL CLN", EnrollInClinic, Need::SignOn, kApp},
};

}  // namespace

std::span<const Procedure> PatientAssignmentProcedures() {
  return kProcedures;
}

}  // namespace zepa::rpc
