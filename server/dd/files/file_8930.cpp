/*
 * Builds the table of user classes under ^USR(8930, with its four values in node 0. The codes of
 * ACTIVE come from the YesNo() helper, so a change to that helper also changes this table.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_8930() {
  using enum FieldType;
  // ACTIVE is not required, so readers must expect an empty value besides the two codes. Only NAME
  // is indexed: the finder does not match a typed abbreviation or display name unless the class
  // name itself also matches.
  return {
      .number = "8930",
      .name = "USER CLASS",
      .root = "^USR(8930,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 2,
               .max_length = 60,
               .help = "Enter the name of the user class, 2 to 60 characters."},
              {.number = ".02",
               .name = "ABBREVIATION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 10,
               .help = "Enter a short name of 1 to 10 characters."},
              {.number = ".03",
               .name = "DISPLAY NAME",
               .type = FreeText,
               .at = "0;3",
               .min_length = 2,
               .max_length = 60,
               .help = "The name shown to users."},
              {.number = ".04",
               .name = "ACTIVE",
               .type = SetOfCodes,
               .at = "0;4",
               .codes = YesNo(),
               .help = "YES when the class may be chosen."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
