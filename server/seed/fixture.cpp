// The site every test can rely on. Entry numbers follow the order below, so tests may name
// them: they are given in brackets.
//
// Accounts (file 200): ZEPA,ADMIN [1] holds "SC ZEPA SETUP" and "SC ZEPA DELETE";
// ZEPA,CLERK [2] holds no key and works in divisions 500 (default) and 501; ZEPA,EXPIRED [3]
// must change an expired verify code; ZEPA,NOCONTEXT [4] may not open the application
// context and works in division 501 alone. Staff who never sign on: GREEN,ALICE [5]
// (PHYSICIAN), BROWN,OMAR [6] (NURSE PRACTITIONER), WHITE,NINA [7] (REGISTERED NURSE), GRAY,LEO
// [8] (RESIDENT), BLACK,IRIS [9] (PHYSICIAN, holds no position).
//
// Devices (3.5): ZEPA PRINTER [1] (terminal type P-OTHER, a printer) and ZEPA SCREEN [2]
// (C-VT100, not one). Reports: the five definitions of reports.h; queries MY RED TEAM LIST [1]
// (private to ZEPA,ADMIN: RED TEAM on ZEPA PRINTER) and ALL TEAMS [2] (public, no criteria).
//
// Institutions: ZEPA MEDICAL CENTER [1] (station 500), ZEPA EAST CLINIC [2] (501). Site
// parameters [1]: user classes not required, auto-links on, mail group ZEPA REASSIGNMENTS.
//
// Teams (404.51), all activated 01/02/2020 with reason NEW TEAM:
//   [1] RED TEAM     primary care, max 10; positions RED PHYSICIAN [1] (GREEN,ALICE, can
//       precept, max 5, RED CLINIC), RED NURSE [2] (WHITE,NINA), RED RESIDENT [3] (GRAY,LEO,
//       precepted by RED PHYSICIAN), RED VACANT [4] (nobody, no patients).
//   [2] BLUE TEAM    primary care, max 2 and full; BLUE PRACTITIONER [5] (BROWN,OMAR, max 2).
//   [3] GOLD TEAM    specialty, inactivated 06/30/2022; GOLD COUNSELOR [6] (inactivated).
//   [4] EMPTY TEAM   primary care, no positions and no patients.
//   [5] CLOSED TEAM  primary care, closed to further assignments, no positions.
//
// Auto-links: wards ACUTE CARE [1], ANNEX [2], BAY WARD [3]; specialties ACUTE MEDICINE [1],
// CARDIOLOGY [2]; room-beds A-101-1 [1], A-101-2 [2]. RED TEAM is linked to ACUTE CARE,
// GREEN,ALICE and RED CLINIC.
//
// Patients (2): [1] ADAMS,RUTH and [11] JONES,MARY on RED TEAM with RED PHYSICIAN (primary
// care role); [2] BAKER,THOMAS on RED TEAM with RED NURSE and RED RESIDENT (primary care
// role); [3] CARTER,LENA and [4] DIAZ,MARCO on BLUE TEAM with BLUE PRACTITIONER; [5]
// EVANS,GRACE and [6] EVERS,GEORGE share initial and last four digits (5555), EVANS's means
// test is required; [7] FOSTER,JAMES, a sensitive record (code 2), on RED TEAM without a
// position; [8] GARCIA,ELENA an employee (code 1); [9] HUGHES,PAUL restricted (code 3); [10]
// IBSEN,KARIN discharged from RED TEAM on 01/01/2022 and waiting for BLUE TEAM. JONES,MARY
// was on GOLD TEAM until 06/30/2022. [12] KING,LAURA is locked (code 4), [13] LOPEZ,ANA has a
// code of 5 and [14] MORRIS,DEAN a negative code (the check failed). [15] NOLAN,PETER has two
// current primary-care teams, RED TEAM (with RED NURSE) and then CLOSED TEAM. Patients 5, 6, 8, 9
// and 12-14 have no assignment.
#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/rpc/contexts.h"
#include "server/rpc/team_links.h"
#include "server/seed/reports.h"
#include "server/seed/seed.h"

namespace zepa::seed {
namespace {

constexpr const char* kActivated = "3200102";    // 01/02/2020
constexpr const char* kGoldEnded = "3220630";    // 06/30/2022
constexpr const char* kMeansTested = "3230115";  // 01/15/2023

auth::User Account(std::string name, std::string full, std::string title, std::string service) {
  auth::User u;
  u.name = std::move(name);
  u.full_name = std::move(full);
  u.title = std::move(title);
  u.service = std::move(service);
  u.language = "ENGLISH";
  return u;
}

std::vector<Profile> Profiles() {
  const std::string app(rpc::kApplicationContext);
  Profile admin{Account("ZEPA,ADMIN", "Admin Zepa", "Clinic Administrator", "PRIMARY CARE")};
  admin.user.keys = {"SC ZEPA SETUP", "SC ZEPA DELETE"};
  admin.user.contexts = {app};

  Profile clerk{Account("ZEPA,CLERK", "Clerk Zepa", "Clerk", "MEDICAL ADMINISTRATION")};
  clerk.user.divisions = {{0, "ZEPA MEDICAL CENTER", "500", true},
                          {0, "ZEPA EAST CLINIC", "501", false}};
  clerk.user.contexts = {app};
  clerk.user.messages = {"The waiting list was reviewed this morning.",
                         "Team assignments close at 17:00 on Friday."};

  Profile expired{Account("ZEPA,EXPIRED", "Expired Zepa", "Nurse", "PRIMARY CARE"), true};
  expired.user.contexts = {app};

  Profile nocontext{Account("ZEPA,NOCONTEXT", "Nocontext Zepa", "Pharmacist", "PHARMACY")};
  nocontext.user.divisions = {{0, "ZEPA EAST CLINIC", "501", false}};

  return {admin, clerk, expired, nocontext};
}

void Reference(Site& s) {
  s.Institution("ZEPA MEDICAL CENTER", "500");
  s.Institution("ZEPA EAST CLINIC", "501");
  s.Add(dd_numbers::service_section::kFile, {{dd_numbers::service_section::kName, "PRIMARY CARE"},
                                             {dd_numbers::service_section::kAbbreviation, "PC"},
                                             {dd_numbers::service_section::kTypeOfService, "C"}});
  s.Add(dd_numbers::service_section::kFile,
        {{dd_numbers::service_section::kName, "MEDICAL ADMINISTRATION"},
         {dd_numbers::service_section::kAbbreviation, "MAS"},
         {dd_numbers::service_section::kTypeOfService, "A"}});
  s.Add(dd_numbers::service_section::kFile, {{dd_numbers::service_section::kName, "PHARMACY"},
                                             {dd_numbers::service_section::kAbbreviation, "PHAR"},
                                             {dd_numbers::service_section::kTypeOfService, "C"}});
  s.Add(dd_numbers::service_section::kFile, {{dd_numbers::service_section::kName, "MENTAL HEALTH"},
                                             {dd_numbers::service_section::kAbbreviation, "MH"},
                                             {dd_numbers::service_section::kTypeOfService, "C"}});
  for (const char* uc : {"PHYSICIAN", "NURSE PRACTITIONER", "REGISTERED NURSE", "RESIDENT"})
    s.Add(dd_numbers::user_class::kFile,
          {{dd_numbers::user_class::kName, uc}, {dd_numbers::user_class::kActive, "1"}});
}

auth::User Staff(std::string name, std::string title, std::string user_class) {
  auth::User u = Account(std::move(name), "", std::move(title), "PRIMARY CARE");
  u.user_classes = {std::move(user_class)};
  return u;
}

void Records(Site& s, const Accounts& accounts, uint64_t) {
  const std::string& admin = accounts.at("ZEPA,ADMIN");
  std::string center = s.Named(dd_numbers::institution::kFile, "ZEPA MEDICAL CENTER");
  std::string east = s.Named(dd_numbers::institution::kFile, "ZEPA EAST CLINIC");
  std::string primary_care = s.Named(dd_numbers::service_section::kFile, "PRIMARY CARE");
  std::string mental_health = s.Named(dd_numbers::service_section::kFile, "MENTAL HEALTH");
  std::string pc_purpose =
      s.Add(dd_numbers::team_purpose::kFile, {{dd_numbers::team_purpose::kName, "PRIMARY CARE"}});
  std::string specialty =
      s.Add(dd_numbers::team_purpose::kFile, {{dd_numbers::team_purpose::kName, "SPECIALTY"}});
  std::string physician_role =
      s.Add(dd_numbers::standard_position::kFile,
            {{dd_numbers::standard_position::kName, "PHYSICIAN-PRIMARY CARE"},
             {dd_numbers::standard_position::kPrimaryCareRole, "1"}});
  std::string np_role = s.Add(dd_numbers::standard_position::kFile,
                              {{dd_numbers::standard_position::kName, "NURSE PRACTITIONER"},
                               {dd_numbers::standard_position::kPrimaryCareRole, "1"}});
  std::string rn_role = s.Add(dd_numbers::standard_position::kFile,
                              {{dd_numbers::standard_position::kName, "REGISTERED NURSE"},
                               {dd_numbers::standard_position::kPrimaryCareRole, "0"}});
  std::string resident_role = s.Add(dd_numbers::standard_position::kFile,
                                    {{dd_numbers::standard_position::kName, "RESIDENT"},
                                     {dd_numbers::standard_position::kPrimaryCareRole, "1"},
                                     {dd_numbers::standard_position::kRequiresPreceptor, "1"}});
  std::string new_team = s.Reason("NEW TEAM", {"ZM1"});
  std::string team_off = s.Reason("TEAM INACTIVATED", {"ZM1"});
  s.Reason("TEAM REACTIVATED", {"ZM1"});
  std::string definition = s.Reason("POSITION DEFINITION", {"ZM3"});
  std::string position_off = s.Reason("POSITION INACTIVATED", {"ZM3"});
  std::string assigned = s.Reason("EMPLOYEE ASSIGNED TO POSITION", {"ZM5"});
  s.Reason("EMPLOYEE LEAVES POSITION", {"ZM5"});
  std::string link = s.Reason("ACTIVATE PRECEPTOR LINK", {"ZM6"});
  s.Reason("CHANGE PRECEPTOR LINK", {"ZM6"});

  std::string stop_pc = s.Add(dd_numbers::clinic_stop::kFile,
                              {{dd_numbers::clinic_stop::kName, "PRIMARY CARE/MEDICINE"},
                               {dd_numbers::clinic_stop::kAmisReportingStopCode, "323"}});
  std::string stop_mh = s.Add(dd_numbers::clinic_stop::kFile,
                              {{dd_numbers::clinic_stop::kName, "MENTAL HEALTH CLINIC"},
                               {dd_numbers::clinic_stop::kAmisReportingStopCode, "502"}});
  std::string red_clinic = s.Add(dd_numbers::hospital_location::kFile,
                                 {{dd_numbers::hospital_location::kName, "RED CLINIC"},
                                  {dd_numbers::hospital_location::kAbbreviation, "RED"},
                                  {dd_numbers::hospital_location::kType, "C"},
                                  {dd_numbers::hospital_location::kInstitution, center},
                                  {dd_numbers::hospital_location::kStopCodeNumber, stop_pc}});
  std::string blue_clinic = s.Add(dd_numbers::hospital_location::kFile,
                                  {{dd_numbers::hospital_location::kName, "BLUE CLINIC"},
                                   {dd_numbers::hospital_location::kAbbreviation, "BLUE"},
                                   {dd_numbers::hospital_location::kType, "C"},
                                   {dd_numbers::hospital_location::kInstitution, east},
                                   {dd_numbers::hospital_location::kStopCodeNumber, stop_pc}});
  s.Add(dd_numbers::hospital_location::kFile,
        {{dd_numbers::hospital_location::kName, "MENTAL HEALTH CLINIC"},
         {dd_numbers::hospital_location::kAbbreviation, "MHC"},
         {dd_numbers::hospital_location::kType, "C"},
         {dd_numbers::hospital_location::kInstitution, center},
         {dd_numbers::hospital_location::kStopCodeNumber, stop_mh}});
  std::string mail =
      s.Add(dd_numbers::mail_group::kFile, {{dd_numbers::mail_group::kName, "ZEPA REASSIGNMENTS"},
                                            {dd_numbers::mail_group::kType, "PU"}});
  std::string terminal =
      s.Add(dd_numbers::terminal_type::kFile, {{dd_numbers::terminal_type::kName, "P-OTHER"}});
  s.Add(dd_numbers::device::kFile, {{dd_numbers::device::kName, "ZEPA PRINTER"},
                                    {dd_numbers::device::kLocationOfTerminal, "CLINIC OFFICE"},
                                    {dd_numbers::device::kSubtype, terminal}});
  s.Add(dd_numbers::scheduling_parameter::kFile,
        {{dd_numbers::scheduling_parameter::kInstitution, center},
         {dd_numbers::scheduling_parameter::kUserClassRequired, "0"},
         {dd_numbers::scheduling_parameter::kAutoLinksEnabled, "1"},
         {dd_numbers::scheduling_parameter::kReassignmentMailGroup, mail}});
  s.Add(dd_numbers::device::kFile,
        {{dd_numbers::device::kName, "ZEPA SCREEN"},
         {dd_numbers::device::kLocationOfTerminal, "CLINIC OFFICE"},
         {dd_numbers::device::kSubtype,
          s.Add(dd_numbers::terminal_type::kFile, {{dd_numbers::device::kName, "C-VT100"}})}});
  std::string listing = ReportDefinitions(s).front();
  ReportQuery(s, "MY RED TEAM LIST", admin, "1", listing, "3240105",
              {.description = {"The patients of RED TEAM today."},
               .fields = {{"cboPrinter", "ZEPA PRINTER"}, {"cboSort", "PATIENT NAME"}},
               .selections = {{"RED TEAM", "TEAM", "1"}}});
  ReportQuery(s, "ALL TEAMS", admin, "2", listing, "3240105", {});

  std::string green = s.Person(Staff("GREEN,ALICE", "Physician", "PHYSICIAN"));
  std::string brown = s.Person(Staff("BROWN,OMAR", "Nurse Practitioner", "NURSE PRACTITIONER"));
  std::string white = s.Person(Staff("WHITE,NINA", "Registered Nurse", "REGISTERED NURSE"));
  std::string gray = s.Person(Staff("GRAY,LEO", "Resident", "RESIDENT"));
  s.Person(Staff("BLACK,IRIS", "Physician", "PHYSICIAN"));

  auto team = [&](TeamSpec t) {
    std::string ien = s.Team(t);
    s.Status(dd_numbers::team_history::kFile, ien, kActivated, true, new_team);
    return ien;
  };
  auto pc_team = [&](std::string name, std::string phone, std::string institution, std::string max,
                     bool closed = false) {
    return team({.name = std::move(name),
                 .phone = std::move(phone),
                 .purpose = pc_purpose,
                 .service = primary_care,
                 .institution = std::move(institution),
                 .max = std::move(max),
                 .primary_care = true,
                 .closed = closed});
  };
  std::string red = pc_team("RED TEAM", "555-0101", center, "10");
  s.Text(dd_numbers::team::kFile, red, dd_numbers::team::kDescription,
         {"Primary care for the north wing."});
  std::string blue = pc_team("BLUE TEAM", "555-0102", east, "2");
  std::string gold = team({.name = "GOLD TEAM",
                           .phone = "555-0103",
                           .purpose = specialty,
                           .service = mental_health,
                           .institution = center,
                           .max = "50"});
  s.Status(dd_numbers::team_history::kFile, gold, kGoldEnded, false, team_off);
  pc_team("EMPTY TEAM", "555-0104", center, "5");
  std::string closed = pc_team("CLOSED TEAM", "555-0105", center, "20", true);

  auto position = [&](PositionSpec p) {
    std::string ien = s.Position(p);
    s.Status(dd_numbers::position_history::kFile, ien, kActivated, true, definition);
    return ien;
  };
  std::string red_physician = position({.name = "RED PHYSICIAN",
                                        .team = red,
                                        .role = physician_role,
                                        .max = "5",
                                        .clinic = red_clinic,
                                        .room = "101",
                                        .beeper = "555-9101",
                                        .primary_care = true,
                                        .preceptor = true});
  std::string red_nurse =
      position({.name = "RED NURSE", .team = red, .role = rn_role, .max = "10", .room = "102"});
  std::string red_resident = position({.name = "RED RESIDENT",
                                       .team = red,
                                       .role = resident_role,
                                       .max = "3",
                                       .room = "103",
                                       .primary_care = true});
  position({.name = "RED VACANT",
            .team = red,
            .role = np_role,
            .max = "5",
            .room = "104",
            .primary_care = true});
  std::string blue_np = position({.name = "BLUE PRACTITIONER",
                                  .team = blue,
                                  .role = np_role,
                                  .max = "2",
                                  .clinic = blue_clinic,
                                  .room = "201",
                                  .primary_care = true});
  std::string gold_counselor =
      position({.name = "GOLD COUNSELOR", .team = gold, .role = rn_role, .max = "10"});
  s.Status(dd_numbers::position_history::kFile, gold_counselor, kGoldEnded, false, position_off);

  s.Staff(red_physician, kActivated, green, true, assigned, "1");
  s.Staff(red_nurse, kActivated, white, true, assigned);
  s.Staff(red_resident, "3200701", gray, true, assigned, ".5");
  s.Preceptor(red_resident, "3200701", true, link, red_physician);
  s.Staff(blue_np, kActivated, brown, true, assigned, "1");

  std::string acute =
      s.Add(dd_numbers::ward_location::kFile, {{dd_numbers::ward_location::kName, "ACUTE CARE"},
                                               {dd_numbers::ward_location::kService, "M"}});
  s.Add(dd_numbers::ward_location::kFile,
        {{dd_numbers::ward_location::kName, "ANNEX"}, {dd_numbers::ward_location::kService, "NH"}});
  s.Add(dd_numbers::ward_location::kFile, {{dd_numbers::ward_location::kName, "BAY WARD"},
                                           {dd_numbers::ward_location::kService, "S"}});
  s.Add(dd_numbers::facility_treating_specialty::kFile,
        {{dd_numbers::facility_treating_specialty::kName, "ACUTE MEDICINE"},
         {dd_numbers::facility_treating_specialty::kAbbreviation, "AM"}});
  s.Add(dd_numbers::facility_treating_specialty::kFile,
        {{dd_numbers::facility_treating_specialty::kName, "CARDIOLOGY"},
         {dd_numbers::facility_treating_specialty::kAbbreviation, "CAR"}});
  s.Add(dd_numbers::room_bed::kFile, {{dd_numbers::room_bed::kName, "A-101-1"},
                                      {dd_numbers::room_bed::kDescription, "Room 101, bed 1"}});
  s.Add(dd_numbers::room_bed::kFile, {{dd_numbers::room_bed::kName, "A-101-2"},
                                      {dd_numbers::room_bed::kDescription, "Room 101, bed 2"}});
  rpc::WriteTeamLinks(s.globals(), red,
                      {{"WARD", acute}, {"PRACTITIONER", green}, {"CLINIC", red_clinic}});

  auto patient = [&](std::string name, std::string sex, std::string birth, std::string ssn,
                     std::string sensitivity = "") {
    std::string long_id = ssn.substr(0, 3) + "-" + ssn.substr(3, 2) + "-" + ssn.substr(5);
    return s.Patient({name, sex, birth, ssn, "CATEGORY C", kMeansTested, "C",
                      "SERVICE CONNECTED 50% to 100%", kMeansTested, long_id, sensitivity});
  };
  std::string adams = patient("ADAMS,RUTH", "F", "2450312", "666001111");
  std::string baker = patient("BAKER,THOMAS", "M", "2520817", "666002222");
  std::string carter = patient("CARTER,LENA", "F", "2601105", "666003333");
  std::string diaz = patient("DIAZ,MARCO", "M", "2781220", "666004444");
  s.Patient({"EVANS,GRACE", "F", "2390101", "666005555", "REQUIRED", "", "R", "NSC", "",
             "666-00-5555", ""});
  patient("EVERS,GEORGE", "M", "2410202", "666015555");
  std::string foster = patient("FOSTER,JAMES", "M", "2550505", "666006666", "2");
  patient("GARCIA,ELENA", "F", "2670707", "666007777", "1");
  patient("HUGHES,PAUL", "M", "2350909", "666008888", "3");
  std::string ibsen = patient("IBSEN,KARIN", "F", "2720303", "666009999");
  std::string jones = patient("JONES,MARY", "F", "2480615", "666010000");
  patient("KING,LAURA", "F", "2590404", "666011212", "4");
  patient("LOPEZ,ANA", "F", "2630808", "666011313", "5");
  patient("MORRIS,DEAN", "M", "2471111", "666011414", "-1");
  std::string nolan = patient("NOLAN,PETER", "M", "2530606", "666011515");

  s.Enroll(adams, red_clinic, "3210104", "O");
  s.Enroll(baker, red_clinic, "3210210", "O");
  s.Enroll(carter, blue_clinic, "3220301", "O");
  s.Appointment(adams, red_clinic, "3240115.09", "SCHEDULED");
  s.Appointment(carter, blue_clinic, "3240116.1", "SCHEDULED");

  std::string a = s.TeamAssignment(adams, red, "3210104", true, "", admin);
  s.PositionAssignment(a, red_physician, "3210104", true, "", admin);
  std::string b = s.TeamAssignment(baker, red, "3210210", true, "", admin);
  s.PositionAssignment(b, red_nurse, "3210210", false, "", admin);
  s.PositionAssignment(b, red_resident, "3210210", true, "", admin);
  std::string c = s.TeamAssignment(carter, blue, "3220301", true, "", admin);
  s.PositionAssignment(c, blue_np, "3220301", true, "", admin);
  std::string d = s.TeamAssignment(diaz, blue, "3220415", true, "", admin);
  s.PositionAssignment(d, blue_np, "3220415", true, "", admin);
  s.TeamAssignment(foster, red, "3210601", true, "", admin);
  s.TeamAssignment(ibsen, red, "3200301", true, "3220101", admin);
  s.WaitList(ibsen, blue, "", "3220105", admin, "Prefers the east clinic.");
  s.TeamAssignment(jones, gold, "3210301", false, kGoldEnded, admin);
  std::string j = s.TeamAssignment(jones, red, "3210301", true, "", admin);
  s.PositionAssignment(j, red_physician, "3210301", true, "", admin);
  // Written directly, as an older server could leave it: two current primary-care teams.
  std::string n = s.TeamAssignment(nolan, red, "3210401", true, "", admin);
  s.PositionAssignment(n, red_nurse, "3210401", false, "", admin);
  // The filer refuses a second one, so the assignment is filed as OTHER and its type written
  // into the zero node afterwards.
  std::string second = s.TeamAssignment(nolan, closed, "3210501", false, "", admin);
  const store::GlobalRef zero{"SCPT", {"404.42", second, "0"}};
  std::vector<std::string> pieces = Pieces(s.globals().Get(zero).value_or(""), "^");
  pieces.resize(std::max<std::size_t>(pieces.size(), 8));
  pieces[7] = "1";
  std::string node;
  for (std::size_t i = 0; i < pieces.size(); ++i) node += (i ? "^" : "") + pieces[i];
  s.globals().Set(zero, node);
}

}  // namespace

Recipe FixtureRecipe() {
  return {Profiles, Reference, Records};
}

}  // namespace zepa::seed
