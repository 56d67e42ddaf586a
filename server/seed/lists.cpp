// The fixture site with one large team for the bulk patient windows and their benchmarks (the
// names are documented in seed.h).
#include <cstdio>

#include "common/dd_numbers.h"
#include "server/seed/seed.h"

namespace zepa::seed {
namespace {

// Builds the bulk site by running the fixture's own records first, then adding one primary-care
// team with its clinic and position, three further teams, and as many patients as `number` asks
// for. The number each call returns feeds the next: team and clinic go into the position, the
// patient into the enrollments and the team assignment, and that assignment into the position
// assignment. The patient loop switches the site to direct writing and back.
constexpr const char* kActivated = "3200102";    // 01/02/2020
// The first three digits count years from 1700: 324 + 1700 = 2024, then month 01 and day 02.
constexpr const char* kAssigned = "3240102";     // 01/02/2024
constexpr uint64_t kSmallSource = 1000;          // patients of ZZ LIST SMALL CLINIC
constexpr uint64_t kWithoutPrimaryCareTeam = 7;  // list patients whose team assignment is not
                                                 // primary care

std::string PatientName(uint64_t n) {
  // Pads to five digits, so 1 gives A00001 and 100000 gives A100000; the buffer has room for 18
  // digits after the 13 fixed characters.
  char name[32];
  std::snprintf(name, sizeof name, "LISTPATIENT,A%05llu", static_cast<unsigned long long>(n));
  return name;
}

void Records(Site& s, const Accounts& accounts, uint64_t number) {
  // Must come first: new entries take the next free numbers, so anything added earlier would shift
  // the fixture's own.
  FixtureRecipe().records(s, accounts, number);
  const std::string& admin = accounts.at("ZEPA,ADMIN");
  std::string center = s.Named(dd_numbers::institution::kFile, "ZEPA MEDICAL CENTER");
  std::string team = s.Team({.name = "ZZ LIST TEAM",
                             .phone = "555-0199",
                             .purpose = s.Named(dd_numbers::team_purpose::kFile, "PRIMARY CARE"),
                             .service = s.Named(dd_numbers::service_section::kFile, "PRIMARY CARE"),
                             .institution = center,
                             .max = "99999",
                             .primary_care = true});
  s.Status(dd_numbers::team_history::kFile, team, kActivated, true,
           s.Named(dd_numbers::status_change_reason::kFile, "NEW TEAM"));
  std::string clinic = s.Add(dd_numbers::hospital_location::kFile,
                             {{dd_numbers::hospital_location::kName, "ZZ LIST CLINIC"},
                              {dd_numbers::hospital_location::kAbbreviation, "ZZLIST"},
                              {dd_numbers::hospital_location::kType, "C"},
                              {dd_numbers::hospital_location::kInstitution, center},
                              {dd_numbers::hospital_location::kStopCodeNumber,
                               s.Named(dd_numbers::clinic_stop::kFile, "PRIMARY CARE/MEDICINE")}});
  // Needs the numbers of the team and the clinic, so both are made before it.
  std::string position =
      s.Position({.name = "ZZ LIST POSITION",
                  .team = team,
                  .role = s.Named(dd_numbers::standard_position::kFile, "PHYSICIAN-PRIMARY CARE"),
                  .max = "99999",
                  .clinic = clinic,
                  .primary_care = true});
  s.Status(dd_numbers::position_history::kFile, position, kActivated, true,
           s.Named(dd_numbers::status_change_reason::kFile, "POSITION DEFINITION"));
  // What the bulk filing benchmark files into: a smaller source and teams of no primary care.
  std::string small_clinic =
      s.Add(dd_numbers::hospital_location::kFile,
            {{dd_numbers::hospital_location::kName, "ZZ LIST SMALL CLINIC"},
             {dd_numbers::hospital_location::kAbbreviation, "ZZSMALL"},
             {dd_numbers::hospital_location::kType, "C"},
             {dd_numbers::hospital_location::kInstitution, center},
             {dd_numbers::hospital_location::kStopCodeNumber,
              s.Named(dd_numbers::clinic_stop::kFile, "PRIMARY CARE/MEDICINE")}});
  // These teams leave `max` empty, which files no maximum, and keep `primary_care` false although
  // their purpose is PRIMARY CARE.
  for (const char* name : {"ZZ BULK SMALL TEAM", "ZZ BULK LARGE TEAM", "ZZ BULK SINGLE TEAM"}) {
    std::string bulk =
        s.Team({.name = name,
                .phone = "555-0198",
                .purpose = s.Named(dd_numbers::team_purpose::kFile, "PRIMARY CARE"),
                .service = s.Named(dd_numbers::service_section::kFile, "PRIMARY CARE"),
                .institution = center});
    s.Status(dd_numbers::team_history::kFile, bulk, kActivated, true,
             s.Named(dd_numbers::status_change_reason::kFile, "NEW TEAM"));
  }

  // A few patients spread over the file keep the primary-care role in the position under a team
  // assignment that is not primary care, as an older server could leave them.
  const uint64_t spread = number / (kWithoutPrimaryCareTeam + 1);
  // With 8,000 patients `spread` is 1,000, so patients 1000, 2000 ... 7000 match, while 8000 gives
  // 8000 / 1000 = 8 and is left out. Below 8 patients `spread` is 0; testing that first avoids a
  // remainder by zero, and nobody matches.
  auto without_team = [&](uint64_t n) {
    return spread > 0 && n % spread == 0 && n / spread <= kWithoutPrimaryCareTeam;
  };
  s.WriteDirectly(true);
  for (uint64_t n = 1; n <= number; ++n) {
    std::string dfn = s.Patient({.name = PatientName(n), .sex = n % 2 ? "F" : "M"});
    s.Enroll(dfn, clinic, kAssigned, "O");
    if (n <= kSmallSource) s.Enroll(dfn, small_clinic, kAssigned, "O");
    // The negation gives the picked patients type "99" and the others "1"; the position assignment
    // below has the primary-care role either way.
    std::string assignment = s.TeamAssignment(dfn, team, kAssigned, !without_team(n), "", admin);
    s.PositionAssignment(assignment, position, kAssigned, true, "", admin);
  }
  // The switch stays on until it is turned off, so without this later Add calls on the site would
  // skip the filer too.
  s.WriteDirectly(false);
}

}  // namespace

// Accounts and reference data are the fixture's own functions; the fixture's records are not lost
// by the replacement, because Records calls them itself.
Recipe ListsRecipe() {
  Recipe fixture = FixtureRecipe();
  return {fixture.profiles, fixture.reference, Records};
}

}  // namespace zepa::seed
