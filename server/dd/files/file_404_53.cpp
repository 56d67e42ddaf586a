/*
 * Describes file 404.53, in which an entry records the start or the end of a link between two
 * positions. Both ends point to file 404.57, so swapping .01 and .06 would still fit the types but
 * reverse who precepts whom.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The dated history of the preceptor positions linked to a position.
FileDef File_404_53() {
  using enum FieldType;
  // There is no field .03 and place 0;3 is unused, which leaves STATUS and STATUS REASON with the
  // same numbers and places as in file 404.52. B finds a link from the precepted position and APR
  // from the preceptor. ADATE keeps one precepted position's changes together by date.
  return {
      .number = "404.53",
      .name = "PRECEPTOR ASSIGNMENT HISTORY",
      .root = "^SCTM(404.53,",
      .fields =
          {
              {.number = ".01",
               .name = "PRECEPTED POSITION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = "404.57",
               .help = "The position that is precepted."},
              {.number = ".02",
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the change takes effect."},
              {.number = ".04",
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;4",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE when the link begins, INACTIVE when it ends."},
              {.number = ".05",
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;5",
               .points_to = "403.44",
               .help = "Select the reason for the change."},
              {.number = ".06",
               .name = "PRECEPTOR POSITION",
               .type = Pointer,
               .at = "0;6",
               .required = true,
               .points_to = "404.57",
               .help = "Select the position that precepts."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "APR", .fields = {".06"}},
                {.name = "ADATE", .fields = {".01", ".02"}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
