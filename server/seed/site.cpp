/*
 * Turns the seed's plain specs into database entries. The methods for single kinds of record
 * mostly just map their arguments to field numbers and call Add, which hands the values to the
 * filer or, while direct writing is on, to Write, which does the storing and indexing itself.
 * People, appointments and the waiting list go through helpers of their own and are counted by
 * hand. Entries refer to each other by the numbers these calls return, so whatever is referred to
 * must be made first. All the counts meet in `added_`, from which Figures makes its summary.
 */
#include "server/seed/site.h"

#include <algorithm>
#include <stdexcept>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/global_user_store.h"
#include "server/auth/server_filing.h"
#include "server/dd/index_nodes.h"
#include "server/dd/index_scan.h"
#include "server/dd/primary_care_gaps.h"
#include "server/dd/record_view.h"
#include "server/rpc/site_records.h"

namespace zepa::seed {
namespace {

std::string YesNo(bool b) {
  return b ? "1" : "0";
}

// The same two codes as YesNo, for the status fields of the history files.
std::string ActiveCode(bool active) {
  return active ? "1" : "0";
}

}  // namespace

// The globals and the filing context share one connection, so entries written directly and entries
// filed land in the same place and can refer to each other.
Site::Site(store::Connection& connection)
    : globals_(connection), ctx_(auth::ServerContext(connection)) {}

// In the filer's notation "+1," asks for a new top-level entry, and with parent 16 "+1,16," asks
// for a new subentry under entry 16. The filer answers with a map from the placeholder to the
// number it gave, hence the lookup of "+1" at the end.
std::string Site::Add(std::string_view file, const Fields& fields, std::string_view parent) {
  if (direct_) return Write(file, fields, parent);
  std::string iens = "+1," + (parent.empty() ? std::string() : std::string(parent) + ",");
  auth::ServerFiling f;
  // Empty values are dropped here, so callers can list optional fields without testing them.
  for (const auto& [field, value] : fields)
    if (!value.empty()) f.Set(file, field, iens, value);
  ++added_[std::string(file)];
  return f.File(ctx_).at("+1");
}

// Does by hand what the filer would: picks the number, stores the data nodes, then sets the index
// nodes and the primary-care gaps. It checks no values. The file and each field with a value must
// be in the dictionary, because the lookups are dereferenced directly.
std::string Site::Write(std::string_view file, const Fields& fields, std::string_view parent) {
  const dd::Dictionary& dict = *ctx_.dd;
  const dd::FileDef& def = *dict.Find(file);
  std::vector<std::string> parents;
  if (!parent.empty()) parents.emplace_back(parent);
  dd::FileLocation where = *dd::Locate(dict, def, parents);
  // The number after the last one the file's header records (the filer keeps it there too), or
  // after its highest entry when it has no header yet.
  store::GlobalRef header = where.root.Child("0");
  std::vector<std::string> head =
      Pieces(globals_.Get(header).value_or(def.name + "^" + def.number), "^");
  // Makes sure the third piece, the last number used, can be addressed even when the header is new
  // and has only name and number. Further pieces are kept as they were.
  head.resize(std::max<size_t>(head.size(), 3));
  long long last = 0;
  // A header whose third piece is empty also leads to the scan. The scan takes the first number it
  // is handed and stops; in an empty file `last` stays 0 and the first entry becomes 1.
  if (!head[2].empty())
    last = std::stoll(head[2]);
  else
    dd::EntryNumbers(globals_, where.root, true, std::nullopt, [&](const std::string& highest) {
      last = std::stoll(highest);
      return false;
    });
  std::string ien = std::to_string(last + 1);
  head[2] = ien;
  // Stored at once, so the next call continues from here: a third piece of 15 gives entry 16 and
  // is written back as 16.
  globals_.Set(header, Join(head, "^"));

  // Gathers the values by storage node, since several fields can share one node as "^" pieces and
  // each node is stored once, as a whole.
  std::map<std::string, std::vector<std::string>> nodes;
  for (const auto& [number, value] : fields) {
    if (value.empty()) continue;
    const dd::Field& field = *def.FindField(number);
    std::vector<std::string>& pieces = nodes[field.node];
    // Pieces count from 1. The list only ever grows, so a lower piece that comes later cuts
    // nothing off: values for pieces 3 and 1 end up as "A^^C", with the unset piece 2 empty.
    if (static_cast<int>(pieces.size()) < field.piece) pieces.resize(field.piece);
    pieces[field.piece - 1] = value;
  }
  store::GlobalRef entry = where.root.Child(ien);
  for (const auto& [node, pieces] : nodes) globals_.Set(entry.Child(node), Join(pieces, "^"));
  // The view is built on the stored entry, so the data nodes have to be set before it; the index
  // nodes are then worked out from the view.
  dd::RecordView written(dict, globals_, where, ien, ctx_.Today());
  for (const dd::IndexNode& n : dd::IndexNodes(written)) globals_.Set(n.ref, n.value);
  // The gap records are kept apart from the index nodes above and need this step of their own. The
  // empty part stands where an earlier state would go, as the entry is new.
  dd::PrimaryCareGapChanges gaps;
  gaps.Note(def, {}, dd::PartOf(written));
  gaps.Keep(globals_, dict, ctx_.Today());
  // Add returns before its own count when it writes directly, so the entry is counted once.
  ++added_[std::string(file)];
  return ien;
}

// Uses the filer even while direct writing is on. The key is built from `ien` alone, so this
// serves top-level entries only; an empty list files nothing.
void Site::Text(std::string_view file, const std::string& ien, std::string_view field,
                const std::vector<std::string>& lines) {
  if (!lines.empty()) auth::ServerFiling().Text(file, field, ien + ",", lines).File(ctx_);
}

// Searches the file's "B" index, which is keyed by name, and stops at the first entry found; if
// several share the name, the later ones are ignored. Entries made by Write can be found too, as
// it sets the index nodes.
std::string Site::Named(std::string_view file, const std::string& name) {
  std::string found;
  dd::IndexScan(globals_, dd::TopLevelRoot(*ctx_.dd, file).Child("B"), false)
      .Entries(name, std::nullopt, [&](const std::string& ien) {
        found = ien;
        return false;
      });
  if (found.empty())
    throw std::logic_error("the seed has no " + name + " in file " + std::string(file));
  return found;
}

std::string Site::Institution(const std::string& name, const std::string& station) {
  return Add(dd_numbers::institution::kFile, {{dd_numbers::institution::kName, name},
                                              {dd_numbers::institution::kStationNumber, station}});
}

// The reason comes first because each usage is a subentry under its number. Usages are counted
// under their own file, which Figures has no noun for, so they don't show in the summary.
std::string Site::Reason(const std::string& name, const std::vector<std::string>& usages) {
  std::string ien = Add(dd_numbers::status_change_reason::kFile,
                        {{dd_numbers::status_change_reason::kName, name},
                         {dd_numbers::status_change_reason::kInactive, "0"}});
  for (const std::string& u : usages)
    Add(dd_numbers::status_change_reason_usage::kFile,
        {{dd_numbers::status_change_reason_usage::kUsage, u}}, ien);
  return ien;
}

// Bypasses Add, so it keeps its own count and WriteDirectly has no effect on it.
std::string Site::Person(const auth::User& profile) {
  ++added_[dd_numbers::new_person::kFile];
  return std::to_string(auth::AddPerson(ctx_, globals_, profile));
}

std::string Site::Patient(const PatientSpec& p) {
  std::string dfn = Add(dd_numbers::patient::kFile,
                        {{dd_numbers::patient::kName, p.name},
                         {dd_numbers::patient::kSex, p.sex},
                         {dd_numbers::patient::kDateOfBirth, p.birth},
                         {dd_numbers::patient::kSocialSecurityNumber, p.ssn},
                         {dd_numbers::patient::kCurrentMeansTestStatus, p.means_status},
                         {dd_numbers::patient::kPrimaryEligibilityCode, p.eligibility},
                         {dd_numbers::patient::kEligibilityVerificationDate, p.verified},
                         {dd_numbers::patient::kPrimaryLongId, p.long_id}});
  // These three values are not among the fields filed above and are stored under the patient's
  // number, which is known only after Add. The means test is thus split: its status is a field,
  // its date and category are extras.
  rpc::WritePatientExtras(globals_, dfn, {p.sensitivity, p.means_date, p.means_category});
  return dfn;
}

// The patient is the parent, so an enrollment is a subentry of the patient that points to the
// clinic. Each clinic counts separately: 8,000 list patients, 1,000 of them in a second clinic,
// add 9,000 enrollments. An empty `discharged` leaves the discharge date unfiled.
void Site::Enroll(const std::string& dfn, const std::string& clinic, const std::string& date,
                  const std::string& type, const std::string& discharged) {
  Add(dd_numbers::clinic_enrollment::kFile,
      {{dd_numbers::clinic_enrollment::kClinic, clinic},
       {dd_numbers::clinic_enrollment::kDateDischarged, discharged},
       {dd_numbers::clinic_enrollment::kDateEnrolled, date},
       {dd_numbers::clinic_enrollment::kEnrollmentType, type}},
      dfn);
}

void Site::Appointment(const std::string& dfn, const std::string& clinic, const std::string& when,
                       const std::string& status) {
  rpc::AddAppointment(globals_, {dfn, clinic, when, status});
  // Counted under a word instead of a file number; it must match the key in Figures exactly or the
  // count is not printed.
  ++added_["appointment"];
}

// A false flag is filed as "0", whereas an empty text such as `max` is not filed at all. No status
// is set here; callers add the activation with Status.
std::string Site::Team(const TeamSpec& t) {
  std::string ien = Add(dd_numbers::team::kFile,
                        {{dd_numbers::team::kName, t.name},
                         {dd_numbers::team::kTelephoneNumber, t.phone},
                         {dd_numbers::team::kPurpose, t.purpose},
                         {dd_numbers::team::kPrimaryCareTeam, YesNo(t.primary_care)},
                         {dd_numbers::team::kServiceDepartment, t.service},
                         {dd_numbers::team::kInstitution, t.institution},
                         {dd_numbers::team::kMaxNumberOfPatients, t.max},
                         {dd_numbers::team::kClosedToFurtherAssignment, YesNo(t.closed)},
                         {dd_numbers::team::kAutoAssignFromClinic, "0"},
                         {dd_numbers::team::kAutoDischargeFromClinic, "0"},
                         {dd_numbers::team::kRestrictConsults, YesNo(t.restrict_consults)}});
  Text(dd_numbers::team::kFile, ien, dd_numbers::team::kDescription, t.description);
  return ien;
}

// `team` and `clinic` are entry numbers, not names. The four notification fields get the same "T"
// for each position, and as with Team the activation is a separate Status call.
std::string Site::Position(const PositionSpec& p) {
  std::string ien =
      Add(dd_numbers::team_position::kFile,
          {{dd_numbers::team_position::kPosition, p.name},
           {dd_numbers::team_position::kTeam, p.team},
           {dd_numbers::team_position::kStandardRole, p.role},
           {dd_numbers::team_position::kPossiblePrimaryPractitioner, YesNo(p.primary_care)},
           {dd_numbers::team_position::kExternalPosition, "0"},
           {dd_numbers::team_position::kRoom, p.room},
           {dd_numbers::team_position::kMaxNumberOfPatients, p.max},
           {dd_numbers::team_position::kAssociatedClinic, p.clinic},
           {dd_numbers::team_position::kBeeperNumber, p.beeper},
           {dd_numbers::team_position::kCanActAsAPreceptor, YesNo(p.preceptor)},
           {dd_numbers::team_position::kUserClass, p.user_class},
           {dd_numbers::team_position::kDeathNotification, "T"},
           {dd_numbers::team_position::kInpatientNotification, "T"},
           {dd_numbers::team_position::kTeamNotification, "T"},
           {dd_numbers::team_position::kConsultNotification, "T"}});
  Text(dd_numbers::team_position::kFile, ien, dd_numbers::team_position::kDescription,
       p.description);
  return ien;
}

// Serves both history files with one set of field numbers; `file` decides whether `owner` is read
// as a team or a position, so the two arguments must agree.
std::string Site::Status(std::string_view file, const std::string& owner, const std::string& date,
                         bool active, const std::string& reason) {
  return Add(file, {{dd_numbers::status_history::kOwner, owner},
                    {dd_numbers::status_history::kEffectiveDate, date},
                    {dd_numbers::status_history::kStatus, ActiveCode(active)},
                    {dd_numbers::status_history::kStatusReason, reason}});
}

// `date` is used both as the effective date and as the date of entry. An empty `ftee` is not
// filed.
std::string Site::Staff(const std::string& position, const std::string& date,
                        const std::string& person, bool active, const std::string& reason,
                        const std::string& ftee) {
  return Add(dd_numbers::position_assignment_history::kFile,
             {{dd_numbers::position_assignment_history::kPosition, position},
              {dd_numbers::position_assignment_history::kEffectiveDate, date},
              {dd_numbers::position_assignment_history::kStaffMember, person},
              {dd_numbers::position_assignment_history::kStatus, ActiveCode(active)},
              {dd_numbers::position_assignment_history::kStatusReason, reason},
              {dd_numbers::position_assignment_history::kDateEntered, date},
              {dd_numbers::position_assignment_history::kDirectPrimaryCareFtee, ftee}});
}

// Links two positions, not people: `position` is the one being precepted and `preceptor` the one
// that does it. Both are plain strings, so the compiler won't notice if they are swapped.
std::string Site::Preceptor(const std::string& position, const std::string& date, bool active,
                            const std::string& reason, const std::string& preceptor) {
  return Add(dd_numbers::preceptor_assignment_history::kFile,
             {{dd_numbers::preceptor_assignment_history::kPreceptedPosition, position},
              {dd_numbers::preceptor_assignment_history::kEffectiveDate, date},
              {dd_numbers::preceptor_assignment_history::kStatus, ActiveCode(active)},
              {dd_numbers::preceptor_assignment_history::kStatusReason, reason},
              {dd_numbers::preceptor_assignment_history::kPreceptorPosition, preceptor}});
}

// The type is "1" for primary care and "99" otherwise, not the "1" and "0" of the yes/no fields.
// An empty `discharged` files no end date.
std::string Site::TeamAssignment(const std::string& dfn, const std::string& team,
                                 const std::string& date, bool primary_care,
                                 const std::string& discharged, const std::string& user) {
  return Add(dd_numbers::team_assignment::kFile,
             {{dd_numbers::team_assignment::kPatient, dfn},
              {dd_numbers::team_assignment::kDateAssigned, date},
              {dd_numbers::team_assignment::kTeam, team},
              {dd_numbers::team_assignment::kTeamAssignmentType, primary_care ? "1" : "99"},
              {dd_numbers::team_assignment::kDateDischarged, discharged},
              {dd_numbers::team_assignment::kRestrictConsults, "0"},
              {dd_numbers::team_assignment::kUserWhoEntered, user},
              {dd_numbers::team_assignment::kDateEntered, date}});
}

// Holds the number of the team assignment, not of the patient, so that assignment has to be made
// first. The role is filed as given, without comparing it with the type of the team assignment;
// the lists seed relies on that.
std::string Site::PositionAssignment(const std::string& team_assignment,
                                     const std::string& position, const std::string& date,
                                     bool primary_care, const std::string& unassigned,
                                     const std::string& user) {
  return Add(dd_numbers::position_assignment::kFile,
             {{dd_numbers::position_assignment::kPatientTeamAssignment, team_assignment},
              {dd_numbers::position_assignment::kTeamPosition, position},
              {dd_numbers::position_assignment::kPositionAssignedDate, date},
              {dd_numbers::position_assignment::kPositionUnassignedDate, unassigned},
              {dd_numbers::position_assignment::kPrimaryCareRole, YesNo(primary_care)},
              {dd_numbers::position_assignment::kUserWhoEntered, user},
              {dd_numbers::position_assignment::kDateEntered, date}});
}

void Site::WaitList(const std::string& dfn, const std::string& team, const std::string& position,
                    const std::string& date, const std::string& user, const std::string& comment) {
  rpc::AddToWaitList(globals_, {"", dfn, team, position, date, user, comment});
  // As with appointments, the key is a word that Figures has to list in the same spelling.
  ++added_["wait list"];
}

// Follows the map's key order, which compares file numbers as text, not the order in which entries
// were made. A file without a noun here is left out even if entries were added to it.
std::string Site::Figures() const {
  static const std::map<std::string, std::string> kNouns = {
      {dd_numbers::patient::kFile, "patients"},
      {dd_numbers::clinic_enrollment::kFile, "clinic enrollments"},
      {"appointment", "appointments"},
      {dd_numbers::institution::kFile, "institutions"},
      {dd_numbers::hospital_location::kFile, "clinics"},
      {dd_numbers::new_person::kFile, "people"},
      {dd_numbers::team::kFile, "teams"},
      {dd_numbers::team_position::kFile, "positions"},
      {dd_numbers::position_assignment_history::kFile, "staff assignments"},
      {dd_numbers::preceptor_assignment_history::kFile, "preceptor links"},
      {dd_numbers::team_assignment::kFile, "team assignments"},
      {dd_numbers::position_assignment::kFile, "position assignments"},
      {"wait list", "waiting-list entries"},
      {dd_numbers::report_definition::kFile, "report definitions"},
      {dd_numbers::status_change_reason::kFile, "reasons"}};
  std::string out;
  for (const auto& [file, noun] : kNouns) {
    // Uses find, since the method is const and a file with no entries should be passed over
    // instead of printed as 0.
    auto it = added_.find(file);
    if (it == added_.end()) continue;
    out += (out.empty() ? "" : ", ") + std::to_string(it->second) + " " + noun;
  }
  return out;
}

}  // namespace zepa::seed
