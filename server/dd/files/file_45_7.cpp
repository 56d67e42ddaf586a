/*
 * Builds the table for facility treating specialties: two free-text fields, a required name and an
 * optional abbreviation, with one lookup index over the name.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_45_7() {
  using enum FieldType;
  using namespace dd_numbers::facility_treating_specialty;
  // Both fields share node 0, in pieces 1 and 2, so changing an "at" value would make stored
  // entries read from another place. Only the name is indexed, so the finder cannot search by
  // abbreviation.
  return {
      .number = kFile,
      .name = "FACILITY TREATING SPECIALTY",
      .root = "^DIC(45.7,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 30,
               .name_rules = true,
               .help = "Enter the name of the specialty, 3 to 30 characters."},
              {.number = kAbbreviation,
               .name = "ABBREVIATION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 10,
               .help = "Enter a short name of 1 to 10 characters."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
