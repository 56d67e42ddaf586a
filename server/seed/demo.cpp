// A believable site for trying the client out: three institutions, nineteen teams with their
// positions, staff and histories, 5,000 patients with clinic enrollments, appointments, team
// and position assignments, waiting lists and a few sensitive records. Everything but the
// accounts' codes is drawn from the seed number, with dates counted back from today. SOCIAL
// WORK TEAM is held locked for the server's whole run, as if the coordinator were editing it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "common/dd_numbers.h"
#include "server/dd/fm_date.h"
#include "server/rpc/contexts.h"
#include "server/rpc/team_links.h"
#include "server/seed/draws.h"
#include "server/seed/held_locks.h"
#include "server/seed/reports.h"
#include "server/seed/seed.h"

namespace zepa::seed {
namespace {

// Patients runs once per count. The social security numbers it derives from the loop index stay
// distinct for counts up to 1,000,000, so this can grow well beyond 5,000 before two patients
// share one.
constexpr int kPatients = 5000;

const std::vector<std::string> kFamilyNames = {
    "ABBOTT",   "ALVAREZ",  "ANDERSEN", "BAILEY",    "BANKS",    "BARNES",   "BECKER",
    "BELL",     "BENNETT",  "BISHOP",   "BOYD",      "BRADY",    "BROOKS",   "BURKE",
    "BUTLER",   "CAMPBELL", "CARLSON",  "CARROLL",   "CASTILLO", "CHAMBERS", "CHAVEZ",
    "CLARKE",   "COLE",     "COLLINS",  "COOPER",    "CRAWFORD", "CRUZ",     "DANIELS",
    "DAVIDSON", "DAWSON",   "DELGADO",  "DIXON",     "DOUGLAS",  "DUNCAN",   "EDWARDS",
    "ELLIOTT",  "ELLIS",    "FARMER",   "FERGUSON",  "FISCHER",  "FLEMING",  "FLORES",
    "FORD",     "FOWLER",   "FRANKLIN", "FULLER",    "GARDNER",  "GIBSON",   "GORDON",
    "GRAHAM",   "GRANT",    "GREGORY",  "GRIFFIN",   "HAMILTON", "HANSEN",   "HARDY",
    "HARRIS",   "HAWKINS",  "HAYES",    "HENDERSON", "HOFFMAN",  "HOLLAND",  "HOWARD",
    "HUNT",     "JACOBS",   "JENSEN",   "JOHNSTON",  "KELLER",   "KENNEDY",  "KIM",
    "KNIGHT",   "LAMBERT",  "LARSEN",   "LAWSON",    "LEONARD",  "LOPEZ",    "LYNCH",
    "MARSHALL", "MARTIN",   "MASON",    "MCCARTHY",  "MEYER",    "MILLER",   "MITCHELL",
    "MORENO",   "MORRIS",   "MURPHY",   "NELSON",    "NGUYEN",   "NICHOLS",  "OLSEN",
    "ORTIZ",    "OWENS",    "PALMER",   "PARKER",    "PATEL",    "PEARSON",  "PERKINS",
    "PETERSON", "PHILLIPS", "PORTER",   "PRICE",     "QUINN",    "RAMIREZ",  "REED",
    "REYES",    "RICHARDS", "RIVERA",   "ROBERTSON", "ROSS",     "RUSSELL",  "SANDERS",
    "SCHMIDT",  "SHAW",     "SIMMONS",  "SNYDER",    "SPENCER",  "STEVENS",  "STONE",
    "SULLIVAN", "TANAKA",   "TUCKER",   "TURNER",    "VARGAS",   "WAGNER",   "WALLACE",
    "WARD",     "WATSON",   "WEBB",     "WELLS",     "WHEELER",  "WILLIAMS", "WOODS",
    "YOUNG",    "ZIMMERMAN"};
const std::vector<std::string> kFemaleNames = {
    "ALICE",   "ANNA",   "BARBARA",  "CAROL", "CLAIRE", "DIANA", "DOROTHY", "ELLEN",    "EMMA",
    "FRANCES", "GRACE",  "HELEN",    "IRENE", "JANET",  "JOAN",  "JUDITH",  "KAREN",    "LAURA",
    "LINDA",   "LOUISE", "MARGARET", "MARIA", "MARTHA", "NANCY", "OLIVIA",  "PATRICIA", "RACHEL",
    "ROSE",    "RUTH",   "SARAH",    "SUSAN", "TERESA", "VERA",  "VIOLET"};
const std::vector<std::string> kMaleNames = {
    "ALBERT",  "ARTHUR", "BENJAMIN", "CARL",    "CHARLES", "DANIEL", "DAVID",  "EDWARD", "ERIC",
    "FRANK",   "GEORGE", "HAROLD",   "HENRY",   "JACK",    "JAMES",  "JOHN",   "JOSEPH", "KEVIN",
    "LARRY",   "LOUIS",  "MARK",     "MICHAEL", "NATHAN",  "OSCAR",  "PAUL",   "PETER",  "RALPH",
    "RICHARD", "ROBERT", "SAMUEL",   "THOMAS",  "VICTOR",  "WALTER", "WILLIAM"};
const std::vector<std::string> kEligibilities = {"SERVICE CONNECTED 50% to 100%",
                                                 "SERVICE CONNECTED LESS THAN 50%",
                                                 "NSC",
                                                 "NSC, VA PENSION",
                                                 "HOUSEBOUND",
                                                 "AID & ATTENDANCE"};
// Teams pairs these with its `stations` list by index, so a color added here needs a station
// there. Some are also matched by text: AMBER is closed, IVORY gets a reorganized history, and
// Reports looks up RED TEAM. The first three letters plus C become the clinic's abbreviation
// (REDC, BLUC), so they should stay distinct.
const std::vector<std::string> kColors = {"RED",    "BLUE", "GREEN", "GOLD",  "SILVER", "ORANGE",
                                          "PURPLE", "TEAL", "AMBER", "CORAL", "IVORY",  "JADE"};

// The account names are keys elsewhere: DemoBuilder's constructor looks up HARPER,DANA among the
// accounts, and Teams names OKAFOR,SAMUEL as holder of the lock. A renamed account has to be
// changed in those places too. The division names and station numbers repeat two of the
// institutions that Reference adds.
std::vector<Profile> Profiles() {
  const std::string app(rpc::kApplicationContext);
  const std::vector<auth::Division> divisions = {{0, "ZEPA MEDICAL CENTER", "500", true},
                                                 {0, "ZEPA EAST CLINIC", "501", false}};
  // Fills in what the three accounts share. Keys and divisions start empty and are set per profile
  // below, so an account given no keys, such as the clerk, has none.
  auto user = [&](std::string name, std::string full, std::string title) {
    auth::User u;
    u.name = std::move(name);
    u.full_name = std::move(full);
    u.title = std::move(title);
    u.service = "PRIMARY CARE";
    u.language = "ENGLISH";
    u.contexts = {app};
    return u;
  };
  // The three accounts step down in rights: the administrator holds both keys, the coordinator
  // only the setup key, the clerk neither.
  Profile admin{user("HARPER,DANA", "Dana Harper", "Clinic Administrator")};
  admin.user.keys = {"SC ZEPA SETUP", "SC ZEPA DELETE"};
  admin.user.divisions = {divisions.front()};

  Profile coordinator{user("OKAFOR,SAMUEL", "Samuel Okafor", "Team Coordinator")};
  coordinator.user.keys = {"SC ZEPA SETUP"};
  coordinator.user.divisions = {divisions.front()};

  Profile clerk{user("LINDQVIST,MAJA", "Maja Lindqvist", "Clerk")};
  clerk.user.service = "MEDICAL ADMINISTRATION";
  // The clerk alone gets both divisions; the other two get just the first, which is the one
  // flagged true.
  clerk.user.divisions = divisions;
  clerk.user.messages = {"Welcome to the ZEPA demonstration server."};

  return {admin, coordinator, clerk};
}

// DemoBuilder finds these institutions, services and user classes by name, so they have to exist
// before Records runs, and a changed spelling here must be carried into Institution and the tables
// in Teams.
void Reference(Site& s) {
  s.Institution("ZEPA MEDICAL CENTER", "500");
  s.Institution("ZEPA EAST CLINIC", "501");
  s.Institution("ZEPA NORTH CLINIC", "502");
  for (const auto& [name, abbreviation, type] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"PRIMARY CARE", "PC", "C"},
           {"MEDICINE", "MED", "C"},
           {"MENTAL HEALTH", "MH", "C"},
           {"GERIATRICS", "GER", "C"},
           {"MEDICAL ADMINISTRATION", "MAS", "A"},
           {"NURSING", "NUR", "B"},
           {"PHARMACY", "PHAR", "C"},
           {"SOCIAL WORK", "SW", "C"}})
    s.Add(dd_numbers::service_section::kFile,
          {{dd_numbers::service_section::kName, name},
           {dd_numbers::service_section::kAbbreviation, abbreviation},
           {dd_numbers::service_section::kTypeOfService, type}});
  for (const char* uc :
       {"PHYSICIAN", "NURSE PRACTITIONER", "PHYSICIAN ASSISTANT", "REGISTERED NURSE", "PHARMACIST",
        "SOCIAL WORKER", "PSYCHOLOGIST", "RESIDENT", "CLERK"})
    s.Add(dd_numbers::user_class::kFile,
          {{dd_numbers::user_class::kName, uc}, {dd_numbers::user_class::kActive, "1"}});
}

// The demo's day arithmetic, counted from today.
class Calendar {
 public:
  // Today is read once and kept, so a build that runs past midnight still measures this calendar's
  // dates from a single day.
  Calendar() : today_(dd::ClockNow(false)) {}
  std::string DaysAgo(int days) const { return dd::InternalDate(dd::AddDays(today_, -days)); }
  // A negative count turns DaysAgo forward: DaysAhead(5) calls DaysAgo(-5), which adds 5 days to
  // today.
  std::string DaysAhead(int days) const { return DaysAgo(-days); }
  // A day between `from` days ago and `to` days ago (from > to).
  std::string Between(Draws& r, int from, int to) const { return DaysAgo(r.Between(to, from)); }
  // How many days ago an internal date lies.
  int Age(const std::string& date) const {
    // The date must be one that parses, since the result is dereferenced directly; Assign
    // therefore tests `after` for empty before asking its age. Today gives 0, earlier days a
    // positive number.
    return static_cast<int>(Days(today_) - Days(*dd::ParseInternalDate(date)));
  }
  // An appointment time on `day`: hours 8 to 16, on the hour or the half hour.
  std::string At(Draws& r, const std::string& day) const {
    char hhmm[8];
    std::snprintf(hhmm, sizeof hhmm, "%02d%02d", r.Between(8, 16), r.Chance(50) ? 30 : 0);
    // Internal times are written as a decimal fraction without trailing zeros, so 0830 becomes
    // .083, 0800 becomes .08 and 1000 becomes .1. The loop cannot empty the string, because hours
    // 8 to 16 contain a nonzero digit.
    std::string t = hhmm;
    while (t.back() == '0') t.pop_back();
    return day + "." + t;
  }

 private:
  // Days since 1970-01-01 of a civil date.
  static int64_t Days(const dd::FmDate& d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 4 * 146097 + 135080 is 719468, and taking off that constant leaves 0.
    int y = d.year - (d.month <= 2 ? 1 : 0);
    // Integer division rounds toward zero, so negative years are shifted by 399 first to round
    // down; yoe then stays within 0 to 399.
    int era = (y >= 0 ? y : y - 399) / 400;
    int yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + doe - 719468;
  }

  dd::FmDate today_;
};

// Holds what Site::Reason returned for each reason. Lists fills it, and the histories written by
// Teams and Position refer to it, so Lists has to run first.
struct Reasons {
  std::string new_team, team_off, team_on, definition, position_off, position_on, assigned, leaves,
      link, unlink;
};

// The tables in Teams initialize this by position, so reordering or inserting a field shifts their
// values; the adjacent booleans would shift without a compile error. `role` must be a key that
// Lists puts in role_, and `user_class` a name that Reference adds. `title` serves both the
// holder's account and the position's description.
struct PositionKind {
  std::string suffix, role, user_class, title, service;
  bool primary_care, preceptor, needs_preceptor;
  int max;
};

// The builder's own summary of a team already written to the site, kept so that later steps can
// draw from it without reading the site back. `weight` is the team's share in Weighted's draw, and
// 0 means that it is never drawn. `activated` is the earliest day from which its positions and
// patients may start.
struct DemoTeam {
  std::string ien, name, clinic, activated;
  bool primary_care = false, active = true;
  std::vector<std::string> pc_positions;  // positions that take the primary-care role
  std::vector<std::string> other_positions;
  int weight = 0;
};

// Writes the demo's records through Site and remembers the identifiers that later records must
// point to. Lists and Teams fill the maps and vectors; Patients, Reports and AutoLinks read them.
// Random choices all come from the single stream r_, so adding, removing or moving one draw
// changes everything drawn after it for the same seed number.
class DemoBuilder {
 public:
  DemoBuilder(Site& s, const Accounts& accounts, uint64_t number)
      : s_(s), r_(number), admin_(accounts.at("HARPER,DANA")) {}

  // The order is required: Teams needs the roles, reasons, stop codes and clinics from Lists,
  // Patients draws from the teams, Reports looks up RED TEAM, and AutoLinks needs both the teams
  // and the treating specialties.
  void Build() {
    Lists();
    Teams();
    Patients();
    Reports();
    AutoLinks();
  }

 private:
  // Gives the form FAMILY,GIVEN X with a random middle initial. Names can repeat: patients use
  // them as they come, while Person redraws until a staff name is new.
  std::string Name(bool female) {
    return r_.Pick(kFamilyNames) + "," + r_.Pick(female ? kFemaleNames : kMaleNames) + " " +
           std::string(1, static_cast<char>('A' + r_.Below(26)));
  }

  void Lists() {
    for (const char* p :
         {"PRIMARY CARE", "MENTAL HEALTH", "GERIATRICS", "SPECIALTY", "CONSULTATION"})
      purpose_[p] = s_.Add(dd_numbers::team_purpose::kFile, {{dd_numbers::team_purpose::kName, p}});
    // The two flags are the primary care role and the need for a preceptor. Position looks a role
    // up by this exact name.
    for (const auto& [name, pc, precept] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"PHYSICIAN-PRIMARY CARE", "1", "0"},
             {"PHYSICIAN-ATTENDING", "1", "0"},
             {"NURSE PRACTITIONER", "1", "0"},
             {"PHYSICIAN ASSISTANT", "1", "1"},
             {"RESIDENT", "1", "1"},
             {"REGISTERED NURSE", "0", "0"},
             {"CLINICAL PHARMACIST", "0", "0"},
             {"SOCIAL WORKER", "0", "0"},
             {"PSYCHOLOGIST", "0", "0"},
             {"CARE MANAGER", "0", "0"},
             {"CLERK", "0", "0"}})
      role_[name] = s_.Add(dd_numbers::standard_position::kFile,
                           {{dd_numbers::standard_position::kName, name},
                            {dd_numbers::standard_position::kPrimaryCareRole, pc},
                            {dd_numbers::standard_position::kInactive, "0"},
                            {dd_numbers::standard_position::kRequiresPreceptor, precept}});
    reasons_.new_team = s_.Reason("NEW TEAM", {"ZM1"});
    reasons_.team_off = s_.Reason("TEAM INACTIVATED", {"ZM1"});
    reasons_.team_on = s_.Reason("TEAM REACTIVATED", {"ZM1"});
    // The result is not kept, because no history written here uses this reason; it only becomes
    // part of the site's list. The extended leave reason below is handled the same way.
    s_.Reason("TEAM REORGANIZED", {"ZM1", "ZM3"});
    reasons_.definition = s_.Reason("POSITION DEFINITION", {"ZM3"});
    reasons_.position_off = s_.Reason("POSITION INACTIVATED", {"ZM3"});
    reasons_.position_on = s_.Reason("POSITION REACTIVATED", {"ZM3"});
    reasons_.assigned = s_.Reason("EMPLOYEE ASSIGNED TO POSITION", {"ZM5"});
    reasons_.leaves = s_.Reason("EMPLOYEE LEAVES POSITION", {"ZM5"});
    s_.Reason("EMPLOYEE ON EXTENDED LEAVE", {"ZM5"});
    reasons_.link = s_.Reason("ACTIVATE PRECEPTOR LINK", {"ZM6"});
    reasons_.unlink = s_.Reason("CHANGE PRECEPTOR LINK", {"ZM6"});
    // Written with Add instead of Reason, which lets it carry the inactive flag; no code list is
    // given.
    s_.Add(dd_numbers::status_change_reason::kFile,
           {{dd_numbers::status_change_reason::kName, "OBSOLETE REASON"},
            {dd_numbers::status_change_reason::kInactive, "1"}});

    // stop_ is keyed by code, not by name, because Clinic receives the code. The list has to be
    // filled before the first clinic is made, as an unknown code makes stop_.at throw.
    for (const auto& [name, code] :
         std::vector<std::pair<std::string, std::string>>{{"PRIMARY CARE/MEDICINE", "323"},
                                                          {"WOMENS PRIMARY CARE", "322"},
                                                          {"GERIATRIC PRIMARY CARE", "350"},
                                                          {"MENTAL HEALTH CLINIC", "502"},
                                                          {"CLINICAL PHARMACY", "160"},
                                                          {"SOCIAL WORK SERVICE", "125"},
                                                          {"GENERAL INTERNAL MEDICINE", "301"}})
      stop_[code] = s_.Add(dd_numbers::clinic_stop::kFile,
                           {{dd_numbers::clinic_stop::kName, name},
                            {dd_numbers::clinic_stop::kAmisReportingStopCode, code}});
    // The order matters: institutions_[0] is station 500, the medical center, and it receives the
    // specialty clinics, the wards, the specialty teams and the scheduling parameters.
    for (const char* station : {"500", "501", "502"}) institutions_.push_back(Institution(station));
    // These names are the keys by which the specialty table in Teams picks each team's clinic.
    for (const auto& [name, abbreviation, code] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"MENTAL HEALTH CLINIC", "MHC", "502"},
             {"GERIATRIC CLINIC", "GER", "350"},
             {"PHARMACY CLINIC", "PHC", "160"},
             {"SOCIAL WORK CLINIC", "SWC", "125"},
             {"WOMENS CLINIC", "WOM", "322"},
             {"MEDICINE CLINIC", "MED", "301"}})
      specialty_clinics_[name] = Clinic(name, abbreviation, code, institutions_[0]);
    for (const auto& [ward, location, service] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"3 NORTH MEDICINE", "3 NORTH", "M"},
             {"4 SOUTH SURGERY", "4 SOUTH", "S"},
             {"5 EAST PSYCHIATRY", "5 EAST", "P"}}) {
      // Each ward takes two records. The hospital location comes first because the ward record
      // stores its number.
      std::string loc = s_.Add(dd_numbers::hospital_location::kFile,
                               {{dd_numbers::hospital_location::kName, location},
                                {dd_numbers::hospital_location::kType, "W"},
                                {dd_numbers::hospital_location::kInstitution, institutions_[0]}});
      s_.Add(dd_numbers::ward_location::kFile,
             {{dd_numbers::ward_location::kName, ward},
              {dd_numbers::ward_location::kService, service},
              {dd_numbers::ward_location::kHospitalLocation, loc}});
    }
    for (const auto& [name, abbreviation] :
         std::vector<std::pair<std::string, std::string>>{{"GENERAL MEDICINE", "GM"},
                                                          {"GENERAL SURGERY", "GS"},
                                                          {"PSYCHIATRY", "PSY"},
                                                          {"GERIATRICS", "GER"},
                                                          {"CARDIOLOGY", "CAR"}})
      s_.Add(dd_numbers::facility_treating_specialty::kFile,
             {{dd_numbers::facility_treating_specialty::kName, name},
              {dd_numbers::facility_treating_specialty::kAbbreviation, abbreviation}});
    // Three wings, four rooms and two beds give 24 entries, from 3N-301-A to 5E-304-B. The
    // description uses the bare room number, so 3N-301-A reads "Room 1, bed A".
    for (const char* wing : {"3N", "4S", "5E"})
      for (int room = 1; room <= 4; ++room)
        for (const char* bed : {"A", "B"})
          s_.Add(dd_numbers::room_bed::kFile,
                 {{dd_numbers::room_bed::kName,
                   std::string(wing) + "-30" + std::to_string(room) + "-" + bed},
                  {dd_numbers::room_bed::kDescription,
                   "Room " + std::to_string(room) + ", bed " + bed}});
    // This group's number is kept because the scheduling parameters below point to it; the other
    // two groups are just list entries.
    std::string mail = s_.Add(dd_numbers::mail_group::kFile,
                              {{dd_numbers::mail_group::kName, "ZEPA REASSIGNMENTS"},
                               {dd_numbers::mail_group::kType, "PU"}});
    s_.Add(dd_numbers::mail_group::kFile, {{dd_numbers::mail_group::kName, "PRIMARY CARE LEADERS"},
                                           {dd_numbers::mail_group::kType, "PR"}});
    s_.Add(dd_numbers::mail_group::kFile, {{dd_numbers::mail_group::kName, "MENTAL HEALTH STAFF"},
                                           {dd_numbers::mail_group::kType, "PU"}});
    // The terminal types are added before the devices, which store their numbers as subtype.
    // Reports names CLINIC PRINTER and ADMIN LASER in its saved queries, so those two device names
    // have to match.
    std::string narrow =
        s_.Add(dd_numbers::terminal_type::kFile, {{dd_numbers::terminal_type::kName, "P-OTHER"}});
    std::string laser =
        s_.Add(dd_numbers::terminal_type::kFile, {{dd_numbers::terminal_type::kName, "P-LASER"}});
    for (const auto& [device, where, type] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"CLINIC PRINTER", "PRIMARY CARE OFFICE", narrow},
             {"ADMIN LASER", "ADMINISTRATION", laser},
             {"EAST PRINTER", "EAST CLINIC FRONT DESK", narrow},
             {"NORTH PRINTER", "NORTH CLINIC FRONT DESK", laser}})
      s_.Add(dd_numbers::device::kFile, {{dd_numbers::device::kName, device},
                                         {dd_numbers::device::kLocationOfTerminal, where},
                                         {dd_numbers::device::kSubtype, type}});
    s_.Add(dd_numbers::scheduling_parameter::kFile,
           {{dd_numbers::scheduling_parameter::kInstitution, institutions_[0]},
            {dd_numbers::scheduling_parameter::kUserClassRequired, "1"},
            {dd_numbers::scheduling_parameter::kAutoLinksEnabled, "1"},
            {dd_numbers::scheduling_parameter::kReassignmentMailGroup, mail}});
  }

  // Turns a station number into an institution's record number. It finds each of the three known
  // names and compares the record's 99 node, as a whole, with the station. A missing node never
  // matches, and a station that none of them carries gives an empty string.
  std::string Institution(const std::string& station) {
    std::string found;
    for (const char* name : {"ZEPA MEDICAL CENTER", "ZEPA EAST CLINIC", "ZEPA NORTH CLINIC"}) {
      std::string ien = s_.Named(dd_numbers::institution::kFile, name);
      if (s_.globals().Get({"DIC", {"4", ien, "99"}}) == std::optional<std::string>(station))
        found = ien;
    }
    return found;
  }

  // Type C sets clinics apart from the wards' locations, which Lists writes to the same file with
  // type W.
  std::string Clinic(const std::string& name, const std::string& abbreviation,
                     const std::string& stop, const std::string& institution) {
    return s_.Add(dd_numbers::hospital_location::kFile,
                  {{dd_numbers::hospital_location::kName, name},
                   {dd_numbers::hospital_location::kAbbreviation, abbreviation},
                   {dd_numbers::hospital_location::kType, "C"},
                   {dd_numbers::hospital_location::kInstitution, institution},
                   {dd_numbers::hospital_location::kStopCodeNumber, stop_.at(stop)}});
  }

  // Creates a staff account and returns what Site::Person gives for it. The sex is drawn once,
  // outside the loop, so a name collision redraws only the name. The loop ends only while unused
  // names remain, which matters if the name lists are cut down.
  std::string Person(const PositionKind& k) {
    auth::User u;
    bool female = r_.Chance(55);
    for (;;) {
      u.name = Name(female);
      if (taken_people_.insert(u.name).second) break;
    }
    u.title = k.title;
    u.service = k.service;
    u.language = "ENGLISH";
    u.user_classes = {k.user_class};
    return s_.Person(u);
  }

  // A position with its history and its holders; returns it.
  std::string Position(DemoTeam& t, const PositionKind& k) {
    // The position name is the team name up to " TEAM" plus the suffix: RED TEAM and PCP 1 give
    // RED PCP 1. Only primary care teams pass on their clinic, and the primary care flag needs
    // both the kind and the team to have it.
    PositionSpec spec{.name = t.name.substr(0, t.name.find(" TEAM")) + " " + k.suffix,
                      .team = t.ien,
                      .role = role_.at(k.role),
                      .max = std::to_string(k.max),
                      .clinic = t.primary_care ? t.clinic : "",
                      .user_class = s_.Named(dd_numbers::user_class::kFile, k.user_class),
                      .room = std::to_string(100 + r_.Below(300)),
                      .primary_care = k.primary_care && t.primary_care,
                      .preceptor = k.preceptor,
                      .description = {"The team's " + k.title + "."}};
    std::string ien = s_.Position(spec);
    std::string start = t.activated;
    s_.Status(dd_numbers::position_history::kFile, ien, start, true, reasons_.definition);
    // A position on an inactive team gets its opening and closing entries and then returns before
    // any staff is created, so nobody holds it. The closing day is the same inactivated_ that the
    // team's own history uses.
    if (!t.active) {
      s_.Status(dd_numbers::position_history::kFile, ien, inactivated_, false,
                reasons_.position_off);
      return ien;
    }
    if (r_.Chance(8)) return ien;  // vacant
    std::string ftee = k.primary_care ? "1" : "";
    std::string from = start;
    // Over 120 days of age keeps the range below the right way round and leaves the former holder
    // at least 30 days. For a start 200 days ago, the departure falls between 170 and 20 days ago.
    // Younger positions skip the chance draw altogether.
    if (cal_.Age(start) > 120 && r_.Chance(25)) {  // a former holder who left
      std::string left = cal_.Between(r_, cal_.Age(start) - 30, 20);
      std::string former = Person(k);
      s_.Staff(ien, from, former, true, reasons_.assigned, ftee);
      s_.Staff(ien, left, former, false, reasons_.leaves);
      // The successor starts the day after the departure: left 50 days ago, next holder from 49
      // days ago. The two terms therefore never overlap.
      from = cal_.DaysAgo(cal_.Age(left) - 1);
    }
    s_.Staff(ien, from, Person(k), true, reasons_.assigned, ftee);
    return ien;
  }

  void Teams() {
    // PCP 1 has to stay first: the loop below remembers the first position made and uses it as the
    // resident's preceptor, and it is the one kind here with the preceptor flag set.
    const std::vector<PositionKind> pc = {
        {"PCP 1", "PHYSICIAN-PRIMARY CARE", "PHYSICIAN", "Physician", "PRIMARY CARE", true, true,
         false, 700},
        {"PCP 2", "PHYSICIAN-PRIMARY CARE", "PHYSICIAN", "Physician", "PRIMARY CARE", true, false,
         false, 600},
        {"NP", "NURSE PRACTITIONER", "NURSE PRACTITIONER", "Nurse Practitioner", "PRIMARY CARE",
         true, false, false, 400},
        {"RN CARE MANAGER", "REGISTERED NURSE", "REGISTERED NURSE", "Registered Nurse", "NURSING",
         false, false, false, 1200},
        {"CLERK", "CLERK", "CLERK", "Clerk", "MEDICAL ADMINISTRATION", false, false, false, 0}};
    const PositionKind resident = {"RESIDENT", "RESIDENT", "RESIDENT", "Resident", "PRIMARY CARE",
                                   true,       false,      true,       150};
    // Runs parallel to kColors: RED to GOLD are at 500, SILVER to PURPLE at 501, TEAL to CORAL at
    // 502, IVORY at 500 and JADE at 501.
    const std::vector<std::string> stations = {"500", "500", "500", "500", "501", "501",
                                               "501", "502", "502", "502", "500", "501"};
    // Set before any position is made, since Position reads it for inactive teams. Teams that get
    // switched off started at least two years ago, so this day always follows their activation.
    inactivated_ = cal_.DaysAgo(365);
    for (size_t i = 0; i < kColors.size(); ++i) {
      DemoTeam t;
      t.name = kColors[i] + " TEAM";
      t.primary_care = true;
      std::string institution = Institution(stations[i]);
      t.clinic = Clinic(kColors[i] + " CLINIC", kColors[i].substr(0, 3) + "C", "323", institution);
      // Gives 60 to 139, and the team's maximum below is six times that, 360 to 834. A heavier
      // team thus both draws more patients and has more places.
      t.weight = 60 + r_.Below(80);
      // The latest start is 730 days ago, which keeps IVORY's entries at 400 and 300 days ago in
      // order after its activation.
      t.activated = cal_.Between(r_, 8 * 365, 2 * 365);
      TeamSpec spec{.name = t.name,
                    .phone = "555-01" + std::to_string(10 + i),
                    .purpose = purpose_.at("PRIMARY CARE"),
                    .service = s_.Named(dd_numbers::service_section::kFile, "PRIMARY CARE"),
                    .institution = institution,
                    .max = std::to_string(t.weight * 6),
                    .primary_care = true,
                    .closed = kColors[i] == "AMBER",
                    .description = {"Primary care team " + kColors[i] + "."}};
      t.ien = s_.Team(spec);
      s_.Status(dd_numbers::team_history::kFile, t.ien, t.activated, true, reasons_.new_team);
      if (kColors[i] == "IVORY") {  // reorganized: off for a while, then on again
        s_.Status(dd_numbers::team_history::kFile, t.ien, cal_.DaysAgo(400), false,
                  reasons_.team_off);
        s_.Status(dd_numbers::team_history::kFile, t.ien, cal_.DaysAgo(300), true,
                  reasons_.team_on);
        // Moving the start to the reactivation makes positions, staff and patient assignments
        // begin after the gap, so none of them falls in the time the team was off.
        t.activated = cal_.DaysAgo(300);
      }
      std::string first;
      for (const PositionKind& k : pc) {
        std::string p = Position(t, k);
        if (first.empty()) first = p;
        (k.primary_care ? t.pc_positions : t.other_positions).push_back(p);
      }
      // Every third team gets a resident: RED, GOLD, PURPLE and CORAL. The link to the preceptor
      // needs both positions to exist, so it comes after the loop. The resident also joins the
      // positions that primary care patients can be given.
      if (i % 3 == 0) {
        std::string p = Position(t, resident);
        s_.Preceptor(p, t.activated, true, reasons_.link, first);
        t.pc_positions.push_back(p);
      }
      teams_.push_back(std::move(t));
    }
    // `purpose`, `service` and `clinic` are names to look up, and must match entries made by Lists
    // and Reference; the purpose and clinic lookups throw on an unknown name.
    struct Specialty {
      std::string name, purpose, service, clinic;
      bool primary_care;
      std::vector<PositionKind> kinds;
    };
    const std::vector<Specialty> specialties = {
        {"MENTAL HEALTH TEAM",
         "MENTAL HEALTH",
         "MENTAL HEALTH",
         "MENTAL HEALTH CLINIC",
         false,
         {{"PSYCHIATRIST", "PHYSICIAN-ATTENDING", "PHYSICIAN", "Psychiatrist", "MENTAL HEALTH",
           false, false, false, 500},
          {"PSYCHOLOGIST", "PSYCHOLOGIST", "PSYCHOLOGIST", "Psychologist", "MENTAL HEALTH", false,
           false, false, 300}}},
        {"GERIATRIC CARE TEAM",
         "GERIATRICS",
         "GERIATRICS",
         "GERIATRIC CLINIC",
         false,
         {{"GERIATRICIAN", "PHYSICIAN-ATTENDING", "PHYSICIAN", "Geriatrician", "GERIATRICS", false,
           false, false, 400},
          {"RN", "REGISTERED NURSE", "REGISTERED NURSE", "Registered Nurse", "NURSING", false,
           false, false, 600}}},
        {"WOMENS HEALTH TEAM",
         "PRIMARY CARE",
         "PRIMARY CARE",
         "WOMENS CLINIC",
         true,
         {{"PCP", "PHYSICIAN-PRIMARY CARE", "PHYSICIAN", "Physician", "PRIMARY CARE", true, true,
           false, 500},
          {"NP", "NURSE PRACTITIONER", "NURSE PRACTITIONER", "Nurse Practitioner", "PRIMARY CARE",
           true, false, false, 300}}},
        {"PHARMACY CONSULT TEAM",
         "CONSULTATION",
         "PHARMACY",
         "PHARMACY CLINIC",
         false,
         {{"PHARMACIST", "CLINICAL PHARMACIST", "PHARMACIST", "Clinical Pharmacist", "PHARMACY",
           false, false, false, 800}}},
        {"SOCIAL WORK TEAM",
         "CONSULTATION",
         "SOCIAL WORK",
         "SOCIAL WORK CLINIC",
         false,
         {{"SOCIAL WORKER", "SOCIAL WORKER", "SOCIAL WORKER", "Social Worker", "SOCIAL WORK", false,
           false, false, 500}}},
        {"HOME CARE TEAM",
         "SPECIALTY",
         "NURSING",
         "MEDICINE CLINIC",
         false,
         {{"RN", "REGISTERED NURSE", "REGISTERED NURSE", "Registered Nurse", "NURSING", false,
           false, false, 100}}},
        {"PILOT TEAM",
         "PRIMARY CARE",
         "PRIMARY CARE",
         "MEDICINE CLINIC",
         true,
         {{"PCP", "PHYSICIAN-PRIMARY CARE", "PHYSICIAN", "Physician", "PRIMARY CARE", true, false,
           false, 300}}},
    };
    for (const Specialty& sp : specialties) {
      DemoTeam t;
      t.name = sp.name;
      t.primary_care = sp.primary_care;
      t.clinic = specialty_clinics_.at(sp.clinic);
      t.active = sp.name != "HOME CARE TEAM";
      // PILOT TEAM is only 20 days old, so its position never gets a former holder, which takes
      // more than 120 days.
      t.activated = sp.name == "PILOT TEAM" ? cal_.DaysAgo(20) : cal_.Between(r_, 6 * 365, 2 * 365);
      // A weight of 0 keeps the pilot and the inactive team out of the patient draw. The others
      // get 30 to 69, and so a maximum of 240 to 552 places; the floor of 50 below applies to the
      // two zero weights.
      t.weight = sp.name == "PILOT TEAM" || !t.active ? 0 : 30 + r_.Below(40);
      TeamSpec spec{
          .name = t.name,
          .phone = "555-02" + std::to_string(10 + teams_.size()),
          .purpose = purpose_.at(sp.purpose),
          .service = s_.Named(dd_numbers::service_section::kFile, sp.service),
          .institution = institutions_[0],
          .max = std::to_string(std::max(50, t.weight * 8)),
          .primary_care = sp.primary_care,
          .restrict_consults = sp.name == "MENTAL HEALTH TEAM",
          .description = {sp.name.substr(0, sp.name.size() - 5) + " services for the whole site."}};
      t.ien = s_.Team(spec);
      // The lock names the team's own record, so it can be noted only once s_.Team has returned
      // the number.
      if (sp.name == "SOCIAL WORK TEAM")
        NoteHeldLock(s_.globals(), "^SCTM(404.51," + t.ien + ")", "OKAFOR,SAMUEL");
      s_.Status(dd_numbers::team_history::kFile, t.ien, t.activated, true, reasons_.new_team);
      if (!t.active)
        s_.Status(dd_numbers::team_history::kFile, t.ien, inactivated_, false, reasons_.team_off);
      // A position counts as primary care only if both its kind and its team do. On a team that is
      // not primary care, every position goes to other_positions, which is where Assign looks for
      // such teams.
      for (const PositionKind& k : sp.kinds) {
        std::string p = Position(t, k);
        (k.primary_care && t.primary_care ? t.pc_positions : t.other_positions).push_back(p);
      }
      if (sp.name == "PILOT TEAM") t.pc_positions.clear();  // no patients yet
      teams_.push_back(std::move(t));
    }
  }

  // Draws an active team of the given sort in proportion to its weight, by walking down the list
  // and subtracting. With weights 60, 100 and 80, a draw of 170 passes the first (110 left) and
  // the second (10 left) and lands on the third. At least one matching team must have a weight
  // above 0. The returned reference points into teams_, so teams must not be added while it is in
  // use.
  const DemoTeam& Weighted(bool primary_care) {
    int total = 0;
    for (const DemoTeam& t : teams_)
      if (t.primary_care == primary_care && t.active) total += t.weight;
    int at = r_.Below(total);
    for (const DemoTeam& t : teams_) {
      if (t.primary_care != primary_care || !t.active || t.weight == 0) continue;
      if (at < t.weight) return t;
      at -= t.weight;
    }
    return teams_.front();
  }

  void Patients() {
    const std::vector<std::string> statuses = {"SCHEDULED", "CHECKED OUT", "NO-SHOW",
                                               "CANCELLED BY PATIENT"};
    for (int i = 0; i < kPatients; ++i) {
      bool female = r_.Chance(45);
      // The step 7919 shares no factor with 1,000,000, so the last six digits do not repeat within
      // a million patients: index 0 gives 666012345 and index 1 gives 666020264. Numbers beginning
      // with 666 are not issued to real people.
      std::string ssn =
          std::to_string(666000000 + (static_cast<int64_t>(i) * 7919 + 12345) % 1000000);
      int age_days = r_.Between(25 * 365, 95 * 365);
      // Repeated entries set the odds: C comes up three times in seven, A twice, G and N once
      // each.
      std::string category = r_.Pick(std::vector<std::string>{"A", "A", "C", "C", "C", "G", "N"});
      // A patient whose means test is still required has no test date, no verification date and
      // category R; the category drawn above is then dropped.
      bool required = r_.Chance(3);
      std::string tested = required ? "" : cal_.Between(r_, 700, 5);
      // The levels are tried in turn, so a later one is drawn only if those before it failed; most
      // patients end with an empty value.
      std::string sensitivity = r_.Chance(1) ? "1" : r_.Chance(1) ? "2" : r_.Chance(0.2) ? "3" : "";
      PatientSpec p{.name = Name(female),
                    .sex = female ? "F" : "M",
                    .birth = cal_.DaysAgo(age_days),
                    .ssn = ssn,
                    .means_status = required ? "REQUIRED" : "CATEGORY " + category,
                    .means_date = tested,
                    .means_category = required ? "R" : category,
                    .eligibility = r_.Pick(kEligibilities),
                    .verified = tested,
                    .long_id = ssn.substr(0, 3) + "-" + ssn.substr(3, 2) + "-" + ssn.substr(5),
                    .sensitivity = sensitivity};
      std::string dfn = s_.Patient(p);
      // Collects only clinics where an enrollment is still running. Assign adds to it, and the
      // appointments below are drawn from it, so a patient without one gets no appointments.
      std::vector<std::string> clinics;
      // About 88 in 100 patients get a primary care team. A quarter of the rest, roughly 3 in 100,
      // wait for one instead, and the others have neither.
      if (r_.Chance(88)) {
        const DemoTeam& t = Weighted(true);
        std::string after;
        if (r_.Chance(10)) {  // an earlier team, left for this one
          const DemoTeam& before = Weighted(true);
          // If the draw lands on the same team, the patient simply has no earlier history.
          // Otherwise the discharge date is kept and handed to the next call, which limits how
          // early the new assignment can begin.
          if (before.ien != t.ien) after = Assign(dfn, before, true, true, "", clinics);
        }
        Assign(dfn, t, true, false, after, clinics);
      } else if (r_.Chance(25)) {
        const DemoTeam& t = Weighted(true);
        s_.WaitList(dfn, t.ien, "", cal_.Between(r_, 90, 1), admin_,
                    r_.Chance(50) ? "Asked for a morning clinic." : "");
      }
      // Independent of the draw above, so a patient may be on a specialty team without having a
      // primary care team.
      if (r_.Chance(15)) Assign(dfn, Weighted(false), false, r_.Chance(15), "", clinics);
      // Up to three appointments. Past ones take one of the last three statuses, while future ones
      // are always SCHEDULED, which has to stay first in the list.
      for (int a = r_.Below(4); a > 0 && !clinics.empty(); --a) {
        bool past = r_.Chance(60);
        std::string day = past ? cal_.Between(r_, 180, 1) : cal_.DaysAhead(r_.Between(1, 90));
        s_.Appointment(dfn, r_.Pick(clinics), cal_.At(r_, day),
                       past ? statuses[1 + r_.Below(3)] : statuses[0]);
      }
    }
  }

  // A team assignment (discharged when `ended`) that begins after `after` (when given), its
  // position assignments and the clinic enrollment that goes with it. Returns the discharge.
  std::string Assign(const std::string& dfn, const DemoTeam& t, bool primary_care, bool ended,
                     const std::string& after, std::vector<std::string>& clinics) {
    // The start may not precede the team's activation or the earlier discharge, so the younger of
    // the two ages is the limit. With a team 500 days old and a discharge 40 days ago, the start
    // falls between 39 days ago and yesterday.
    int age = cal_.Age(t.activated);
    if (!after.empty()) age = std::min(age, cal_.Age(after));
    // An ended assignment starts at least 60 days ago, which leaves room for a discharge after it.
    // The lower limits of 61 and 1 keep the range from turning round when the age is small.
    std::string from = cal_.Between(r_, std::max(ended ? 61 : 1, age - 1), ended ? 60 : 1);
    // The discharge falls between the day after the start and yesterday; an empty string means
    // that the assignment is still running.
    std::string until = ended ? cal_.Between(r_, cal_.Age(from) - 1, 1) : "";
    std::string a = s_.TeamAssignment(dfn, t.ien, from, primary_care, until, admin_);
    // Picks need a nonempty list, and WOMENS HEALTH TEAM, for one, has no other positions. A
    // specialty assignment always gets a position from the second list, a primary care one only
    // half the time. Both reuse the team assignment's dates, so no position outlasts it.
    if (!t.pc_positions.empty() && primary_care)
      s_.PositionAssignment(a, r_.Pick(t.pc_positions), from, true, until, admin_);
    if (!t.other_positions.empty() && (!primary_care || r_.Chance(50)))
      s_.PositionAssignment(a, r_.Pick(t.other_positions), from, false, until, admin_);
    s_.Enroll(dfn, t.clinic, from, r_.Chance(90) ? "O" : "A", until);
    if (!ended) clinics.push_back(t.clinic);
    return until;
  }

  // The report definitions are picked by index (0, 1 and 3), so their order in ReportDefinitions
  // matters here, and it must return at least four.
  void Reports() {
    std::vector<std::string> reports = ReportDefinitions(s_);
    std::string red = s_.Named(dd_numbers::team::kFile, "RED TEAM");
    ReportQuery(s_, "RED TEAM PATIENTS", admin_, "1", reports[0], cal_.DaysAgo(30),
                {.description = {"Everyone on RED TEAM today, by name."},
                 .fields = {{"cboPrinter", "CLINIC PRINTER"}, {"cboSort", "PATIENT NAME"}},
                 .selections = {{"RED TEAM", "TEAM", red}}});
    ReportQuery(s_, "ALL POSITIONS", admin_, "2", reports[1], cal_.DaysAgo(12),
                {.description = {"Places left in every position."},
                 .fields = {{"cboPrinter", "ADMIN LASER"}}});
    // The window is fixed when the site is built: 180 days back up to that day.
    ReportQuery(s_, "NO PC TEAM", admin_, "2", reports[3], cal_.DaysAgo(3),
                {.description = {"Seen in the last half year, on specialty teams only."},
                 .fields = {{"radAssigned", "Assigned"},
                            {"txtBeginDate", cal_.DaysAgo(180)},
                            {"txtEndDate", cal_.DaysAgo(0)},
                            {"cboPrinter", "CLINIC PRINTER"}}});
  }

  // Two more wards, and the first active primary care team linked to one of them, to general
  // medicine and to its clinic.
  void AutoLinks() {
    std::string acute = s_.Add(dd_numbers::ward_location::kFile,
                               {{dd_numbers::ward_location::kName, "ACUTE MEDICINE"},
                                {dd_numbers::ward_location::kService, "M"}});
    s_.Add(dd_numbers::ward_location::kFile,
           {{dd_numbers::ward_location::kName, "AMBULATORY SURGERY"},
            {dd_numbers::ward_location::kService, "S"}});
    // Stops at the first match, which is RED TEAM because teams_ keeps the order of kColors.
    for (const DemoTeam& t : teams_) {
      if (!t.primary_care || !t.active) continue;
      rpc::WriteTeamLinks(s_.globals(), t.ien,
                          {{"WARD", acute},
                           {"SPECIALTY", s_.Named(dd_numbers::facility_treating_specialty::kFile,
                                                  "GENERAL MEDICINE")},
                           {"CLINIC", t.clinic}});
      return;
    }
  }

  // Held by reference and not owned, so the site must outlive the builder.
  Site& s_;
  Draws r_;
  Calendar cal_;
  std::string admin_;
  // These map a name to the record number that Site::Add returned, except stop_, which is keyed by
  // stop code.
  std::map<std::string, std::string> purpose_, role_, stop_, specialty_clinics_;
  std::vector<std::string> institutions_;
  Reasons reasons_;
  std::vector<DemoTeam> teams_;
  // Covers only staff made by Person. The three signed-on accounts cannot clash with it, as their
  // family names are not in kFamilyNames.
  std::set<std::string> taken_people_;
  std::string inactivated_;
};

// The builder lives only for this call; what it leaves behind is in the site.
void Records(Site& s, const Accounts& accounts, uint64_t number) {
  DemoBuilder(s, accounts, number).Build();
}

}  // namespace

// The recipe is filled by position: accounts first, then the reference lists, then the records
// that depend on both.
Recipe DemoRecipe() {
  return {Profiles, Reference, Records};
}

}  // namespace zepa::seed
