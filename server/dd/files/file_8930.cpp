/*
 * Builds the table for user classes: a required name, an abbreviation, a display name and a yes/no
 * mark of whether the class may be chosen, with one lookup index over the name.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_8930() {
  using enum FieldType;
  using namespace dd_numbers::user_class;
  // Names here run from 2 to 60 characters and, unlike those of files 45.7 and 49, set no
  // name_rules. Only the name is required, so code that reads ACTIVE must expect an empty value
  // besides the codes of YesNo().
  return {
      .number = kFile,
      .name = "USER CLASS",
      .root = "^USR(8930,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 2,
               .max_length = 60,
               .help = "Enter the name of the user class, 2 to 60 characters."},
              {.number = kAbbreviation,
               .name = "ABBREVIATION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 10,
               .help = "Enter a short name of 1 to 10 characters."},
              {.number = kDisplayName,
               .name = "DISPLAY NAME",
               .type = FreeText,
               .at = "0;3",
               .min_length = 2,
               .max_length = 60,
               .help = "The name shown to users."},
              {.number = kActive,
               .name = "ACTIVE",
               .type = SetOfCodes,
               .at = "0;4",
               .codes = YesNo(),
               .help = "YES when the class may be chosen."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
