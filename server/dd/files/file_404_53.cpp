/*
 * Describes a history of links between two positions, one precepted and one precepting, with an
 * entry for the start or the end of a link. Both sides are pointers to the same team position
 * file, so only the field tells which side a position is on. The preceptor is required on INACTIVE
 * entries too, so an ending names the link it closes.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The dated history of the preceptor positions linked to a position.
FileDef File_404_53() {
  using enum FieldType;
  using namespace dd_numbers::preceptor_assignment_history;
  // APR leads from a preceptor to the entries that name it, while B and ADATE start from the
  // precepted position, ADATE in order of date. Piece 3 of node 0 has no field here; status and
  // reason sit at "0;4" and "0;5", as they do in the staff history.
  return {
      .number = kFile,
      .name = "PRECEPTOR ASSIGNMENT HISTORY",
      .root = "^SCTM(404.53,",
      .fields =
          {
              {.number = kPreceptedPosition,
               .name = "PRECEPTED POSITION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::team_position::kFile,
               .help = "The position that is precepted."},
              {.number = kEffectiveDate,
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the change takes effect."},
              {.number = kStatus,
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;4",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE when the link begins, INACTIVE when it ends."},
              {.number = kStatusReason,
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;5",
               .points_to = dd_numbers::status_change_reason::kFile,
               .help = "Select the reason for the change."},
              {.number = kPreceptorPosition,
               .name = "PRECEPTOR POSITION",
               .type = Pointer,
               .at = "0;6",
               .required = true,
               .points_to = dd_numbers::team_position::kFile,
               .help = "Select the position that precepts."},
          },
      .xrefs = {{.name = "B", .fields = {kPreceptedPosition}, .lookup = true},
                {.name = "APR", .fields = {kPreceptorPosition}},
                {.name = "ADATE", .fields = {kPreceptedPosition, kEffectiveDate}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
