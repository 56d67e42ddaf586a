/*
 * Describes file 4, the institutions, each with a required name and an optional station number.
 * File 404.91 points here from its .01 field.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_4() {
  using enum FieldType;
  // The station number is free text, so a value with letters such as 500AB fits, at 5 of the 7
  // characters allowed. Its index D is marked for lookup like B, so either value finds the
  // institution.
  return {
      .number = "4",
      .name = "INSTITUTION",
      .root = "^DIC(4,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 30,
               .name_rules = true,
               .help = "Enter the name of the institution, 3 to 30 characters."},
              {.number = "99",
               .name = "STATION NUMBER",
               .type = FreeText,
               .at = "99;1",
               .min_length = 1,
               .max_length = 7,
               .help = "Enter the station number of the institution, 1 to 7 characters."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "D", .fields = {"99"}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
