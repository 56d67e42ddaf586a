/*
 * Describes the list of beds, each named by room and bed together, with an optional short
 * description.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_405_4() {
  using enum FieldType;
  using namespace dd_numbers::room_bed;
  // A name may be a single character and name_rules is not set, so both "7" and "12-A" fit the
  // length limits. The description is one free-text value at "0;2", not word processing, and is
  // held to 30 characters.
  return {
      .number = kFile,
      .name = "ROOM-BED",
      .root = "^DG(405.4,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 1,
               .max_length = 30,
               .help = "Enter the room and bed, such as 12-A, 1 to 30 characters."},
              {.number = kDescription,
               .name = "DESCRIPTION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 30,
               .help = "A short description of the bed."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
