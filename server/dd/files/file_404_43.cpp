/*
 * Describes file 404.43, which ties a team assignment in file 404.42 to a position in file 404.57.
 * No field points to the patient directly; the way there starts at the .01 pointer. Two dates
 * bound the assignment, and the last four fields keep who entered and last edited it, and when.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// A patient's assignment to a position within a team assignment.
FileDef File_404_43() {
  using enum FieldType;
  // The unassigned date isn't required, so an entry without it is valid and has no end recorded.
  // PRIMARY CARE ROLE speaks of this one patient, while the field of the same name in file 403.46
  // speaks of a whole role. APTPA puts .02 before .01, so position 12 with team assignment 340 is
  // keyed 12, then 340, which groups the entries by position; B serves the way from the team
  // assignment. Unlike file 404.52, this file names no edit key.
  return {
      .number = "404.43",
      .name = "PATIENT TEAM POSITION ASSIGNMENT",
      .root = "^SCPT(404.43,",
      .fields =
          {
              {.number = ".01",
               .name = "PATIENT TEAM ASSIGNMENT",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = "404.42",
               .help = "The team assignment this position assignment belongs to."},
              {.number = ".02",
               .name = "TEAM POSITION",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = "404.57",
               .help = "Select the position the patient is assigned to."},
              {.number = ".03",
               .name = "POSITION ASSIGNED DATE",
               .type = Date,
               .at = "0;3",
               .required = true,
               .help = "Enter the date the patient joins the position."},
              {.number = ".04",
               .name = "POSITION UNASSIGNED DATE",
               .type = Date,
               .at = "0;4",
               .help = "Enter the date the patient leaves the position."},
              {.number = ".05",
               .name = "PRIMARY CARE ROLE",
               .type = SetOfCodes,
               .at = "0;5",
               .codes = YesNo(),
               .help = "YES when the position gives this patient primary care."},
              {.number = ".06",
               .name = "USER WHO ENTERED",
               .type = Pointer,
               .at = "0;6",
               .points_to = "200",
               .help = "The user who entered the assignment."},
              {.number = ".07",
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;7",
               .with_time = true,
               .help = "When the assignment was entered."},
              {.number = ".08",
               .name = "USER WHO LAST EDITED",
               .type = Pointer,
               .at = "0;8",
               .points_to = "200",
               .help = "The user who last changed the assignment."},
              {.number = ".09",
               .name = "DATE LAST EDITED",
               .type = Date,
               .at = "0;9",
               .with_time = true,
               .help = "When the assignment was last changed."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "APTPA", .fields = {".02", ".01"}}},
  };
}

}  // namespace zepa::dd::files
