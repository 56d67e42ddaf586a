/*
 * Describes one waiting list that serves both teams and positions. Patient and team are required,
 * while the position is filled only when the patient waits for that position in particular. An
 * entry begins with its entry stamp and an empty disposition, and closing it adds the disposition,
 * the date and the user. A closed entry therefore keeps its original data and also tells how the
 * wait ended.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The waiting lists of teams and positions: who waits for which team or position since when,
// and how the entry was closed. Entries are made by "SCMC WAIT LIST ENTRY" and closed by
// "SCMC WAIT LIST CLOSE", which stamp the user and the time; the filer does not change them.
FileDef File_404_99() {
  using enum FieldType;
  using namespace dd_numbers::team_waiting_list;
  // DISPOSITION decides whether an entry is open: empty means the patient still waits, and A, N or
  // E tells how the wait ended. For example, a patient waiting for a team as a whole has an empty
  // position and disposition, and gets "A" once assigned. The closing fields are not required,
  // because a new entry cannot have them yet. filed_by_procedures sets the file apart from those
  // the filer changes, and no edit_key is named. The one index is by patient and carries no lookup
  // mark, so it does not help to find who waits for a given team.
  return {
      .number = kFile,
      .name = "TEAM WAITING LIST",
      .root = "^SCWL(",
      .fields =
          {
              {.number = kPatient,
               .name = "PATIENT",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::patient::kFile,
               .help = "The patient waiting for a place."},
              {.number = kTeam,
               .name = "TEAM",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = dd_numbers::team::kFile,
               .help = "The team the patient waits for."},
              {.number = kPosition,
               .name = "POSITION",
               .type = Pointer,
               .at = "0;3",
               .points_to = dd_numbers::team_position::kFile,
               .help = "The position of the team the patient waits for; empty for the team."},
              {.number = kDateEntered,
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;4",
               .with_time = true,
               .help = "When the patient was put on the waiting list."},
              {.number = kEnteredBy,
               .name = "ENTERED BY",
               .type = Pointer,
               .at = "0;5",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who put the patient on the waiting list."},
              {.number = kComment,
               .name = "COMMENT",
               .type = FreeText,
               .at = "0;6",
               .min_length = 3,
               .max_length = 60,
               .help = "Answer with 3 to 60 characters."},
              {.number = kDisposition,
               .name = "DISPOSITION",
               .type = SetOfCodes,
               .at = "0;7",
               .codes = {{"A", "ASSIGNED"}, {"N", "NO LONGER NEEDED"}, {"E", "ASSIGNED ELSEWHERE"}},
               .help = "How the entry was closed; empty while the patient waits."},
              {.number = kDispositionDate,
               .name = "DISPOSITION DATE",
               .type = Date,
               .at = "0;8",
               .with_time = true,
               .help = "When the entry was closed."},
              {.number = kDispositionBy,
               .name = "DISPOSITION BY",
               .type = Pointer,
               .at = "0;9",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who closed the entry."},
          },
      .xrefs = {{.name = "B", .fields = {kPatient}}},
      .filed_by_procedures = true,
  };
}

}  // namespace zepa::dd::files
