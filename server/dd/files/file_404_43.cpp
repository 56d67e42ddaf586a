/*
 * Describes the record that puts a patient in a team position. It holds no patient of its own: the
 * first field points to the team assignment, and the patient and team are found there. Its own
 * assigned and unassigned dates let a patient change position while the team assignment runs on.
 * Four further fields keep who entered and last edited the entry, and when.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// A patient's assignment to a position within a team assignment.
FileDef File_404_43() {
  using enum FieldType;
  using namespace dd_numbers::position_assignment;
  // To list the patients of a position, APTPA gives the team assignments filed under it, and each
  // of those leads to its patient. B serves the other direction, from one team assignment to its
  // positions. The primary care mark is a yes/no of its own, separate from the "1" or "99" stored
  // on the team assignment, and neither definition derives one from the other. The unassigned date
  // and the four entry and edit fields are not required, so readers must expect them to be empty.
  return {
      .number = kFile,
      .name = "PATIENT TEAM POSITION ASSIGNMENT",
      .root = "^SCPT(404.43,",
      .fields =
          {
              {.number = kPatientTeamAssignment,
               .name = "PATIENT TEAM ASSIGNMENT",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::team_assignment::kFile,
               .help = "The team assignment this position assignment belongs to."},
              {.number = kTeamPosition,
               .name = "TEAM POSITION",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = dd_numbers::team_position::kFile,
               .help = "Select the position the patient is assigned to."},
              {.number = kPositionAssignedDate,
               .name = "POSITION ASSIGNED DATE",
               .type = Date,
               .at = "0;3",
               .required = true,
               .help = "Enter the date the patient joins the position."},
              {.number = kPositionUnassignedDate,
               .name = "POSITION UNASSIGNED DATE",
               .type = Date,
               .at = "0;4",
               .help = "Enter the date the patient leaves the position."},
              {.number = kPrimaryCareRole,
               .name = "PRIMARY CARE ROLE",
               .type = SetOfCodes,
               .at = "0;5",
               .codes = YesNo(),
               .help = "YES when the position gives this patient primary care."},
              {.number = kUserWhoEntered,
               .name = "USER WHO ENTERED",
               .type = Pointer,
               .at = "0;6",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who entered the assignment."},
              {.number = kDateEntered,
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;7",
               .with_time = true,
               .help = "When the assignment was entered."},
              {.number = kUserWhoLastEdited,
               .name = "USER WHO LAST EDITED",
               .type = Pointer,
               .at = "0;8",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who last changed the assignment."},
              {.number = kDateLastEdited,
               .name = "DATE LAST EDITED",
               .type = Date,
               .at = "0;9",
               .with_time = true,
               .help = "When the assignment was last changed."},
          },
      .xrefs = {{.name = "B", .fields = {kPatientTeamAssignment}, .lookup = true},
                {.name = "APTPA", .fields = {kTeamPosition, kPatientTeamAssignment}}},
  };
}

}  // namespace zepa::dd::files
