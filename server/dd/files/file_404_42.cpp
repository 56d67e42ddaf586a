/*
 * Describes the record that ties one patient to one team, from a required assigned date to an
 * optional discharge date. Position assignments point to these entries, so a patient's place in a
 * position is reached through the team assignment and not directly. The entry also has room for
 * who entered it, who last changed it and when. The function returns the description and files
 * nothing itself.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// A patient's assignment to a team. Filed by any signed-on user; deletions need the delete key.
FileDef File_404_42() {
  using enum FieldType;
  using namespace dd_numbers::team_assignment;
  // Pieces 4 to 7 of node 0 have no field here, so the locations jump from "0;3" to "0;8"; the gap
  // must not be closed up, as filed values are found by their piece. An empty discharge date means
  // no end has been entered. The assigned and discharge dates are whole days, while the two stamps
  // carry a time. ATMPT sorts by team and then patient, which gives the patients of a team,
  // whereas B starts from the patient. No edit_key is named, in keeping with the filing rule
  // above.
  return {
      .number = kFile,
      .name = "PATIENT TEAM ASSIGNMENT",
      .root = "^SCPT(404.42,",
      .fields =
          {
              {.number = kPatient,
               .name = "PATIENT",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::patient::kFile,
               .help = "Select the patient assigned to the team."},
              {.number = kDateAssigned,
               .name = "DATE ASSIGNED",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the patient joins the team."},
              {.number = kTeam,
               .name = "TEAM",
               .type = Pointer,
               .at = "0;3",
               .required = true,
               .points_to = dd_numbers::team::kFile,
               .help = "Select the team the patient is assigned to."},
              {.number = kTeamAssignmentType,
               .name = "TEAM ASSIGNMENT TYPE",
               .type = SetOfCodes,
               .at = "0;8",
               .codes = {{"1", "PRIMARY CARE"}, {"99", "OTHER"}},
               .help = "Whether this team gives the patient primary care."},
              {.number = kDateDischarged,
               .name = "DATE DISCHARGED",
               .type = Date,
               .at = "0;9",
               .help = "Enter the date the patient leaves the team."},
              {.number = kRestrictConsults,
               .name = "RESTRICT CONSULTS",
               .type = SetOfCodes,
               .at = "0;10",
               .codes = YesNo(),
               .help = "YES to restrict consults for this patient."},
              {.number = kUserWhoEntered,
               .name = "USER WHO ENTERED",
               .type = Pointer,
               .at = "0;11",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who entered the assignment."},
              {.number = kDateEntered,
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;12",
               .with_time = true,
               .help = "When the assignment was entered."},
              {.number = kUserWhoLastEdited,
               .name = "USER WHO LAST EDITED",
               .type = Pointer,
               .at = "0;13",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who last changed the assignment."},
              {.number = kDateLastEdited,
               .name = "DATE LAST EDITED",
               .type = Date,
               .at = "0;14",
               .with_time = true,
               .help = "When the assignment was last changed."},
          },
      .xrefs = {{.name = "B", .fields = {kPatient}, .lookup = true},
                {.name = "ATMPT", .fields = {kTeam, kPatient}}},
  };
}

}  // namespace zepa::dd::files
