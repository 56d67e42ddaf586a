#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The waiting lists of teams and positions: who waits for which team or position since when,
// and how the entry was closed. Entries are made by "SCMC WAIT LIST ENTRY" and closed by
// "SCMC WAIT LIST CLOSE", which stamp the user and the time; the filer does not change them.
FileDef File_404_99() {
  using enum FieldType;
  return {
      .number = "404.99",
      .name = "TEAM WAITING LIST",
      .root = "^SCWL(",
      .fields =
          {
              {.number = ".01",
               .name = "PATIENT",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = "2",
               .help = "The patient waiting for a place."},
              {.number = ".02",
               .name = "TEAM",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = "404.51",
               .help = "The team the patient waits for."},
              {.number = ".03",
               .name = "POSITION",
               .type = Pointer,
               .at = "0;3",
               .points_to = "404.57",
               .help = "The position of the team the patient waits for; empty for the team."},
              {.number = ".04",
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;4",
               .with_time = true,
               .help = "When the patient was put on the waiting list."},
              {.number = ".05",
               .name = "ENTERED BY",
               .type = Pointer,
               .at = "0;5",
               .points_to = "200",
               .help = "The user who put the patient on the waiting list."},
              {.number = ".06",
               .name = "COMMENT",
               .type = FreeText,
               .at = "0;6",
               .min_length = 3,
               .max_length = 60,
               .help = "Answer with 3 to 60 characters."},
              {.number = ".07",
               .name = "DISPOSITION",
               .type = SetOfCodes,
               .at = "0;7",
               .codes = {{"A", "ASSIGNED"}, {"N", "NO LONGER NEEDED"}, {"E", "ASSIGNED ELSEWHERE"}},
               .help = "How the entry was closed; empty while the patient waits."},
              {.number = ".08",
               .name = "DISPOSITION DATE",
               .type = Date,
               .at = "0;8",
               .with_time = true,
               .help = "When the entry was closed."},
              {.number = ".09",
               .name = "DISPOSITION BY",
               .type = Pointer,
               .at = "0;9",
               .points_to = "200",
               .help = "The user who closed the entry."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}}},
      .filed_by_procedures = true,
  };
}

}  // namespace zepa::dd::files
