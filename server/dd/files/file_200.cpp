/*
 * Describes file 200, the people, as plain data: fields with their storage places, limits and help
 * texts, then the indexes and the edit key. Files 404.43, 404.52 and 404.95 point here by number,
 * so the number can't change alone. SERVICE/SECTION points on to file 49.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_200() {
  using enum FieldType;
  // The initializers must follow the order in which the struct declares its members, here and
  // inside each field, or the code won't compile; members left out take their defaults. B and C
  // are both marked for lookup, so a person can be found by name or by initials. The length limits
  // are repeated in the help texts, so a change to the 35 of NAME has to be made twice.
  return {
      .number = "200",
      .name = "NEW PERSON",
      .root = "^QZ(200,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 35,
               .name_rules = true,
               .help = "Enter the person's name as LAST,FIRST MIDDLE, 3 to 35 characters."},
              {.number = "1",
               .name = "INITIAL",
               .type = FreeText,
               .at = "0;2",
               .min_length = 2,
               .max_length = 4,
               .help = "Enter the person's initials, 2 to 4 letters."},
              {.number = "4",
               .name = "SEX",
               .type = SetOfCodes,
               .at = "1;2",
               .codes = {{"M", "MALE"}, {"F", "FEMALE"}},
               .help = "Enter the person's sex."},
              {.number = "8",
               .name = "TITLE",
               .type = FreeText,
               .at = "0;9",
               .min_length = 1,
               .max_length = 30,
               .help = "The person's job title."},
              {.number = "29",
               .name = "SERVICE/SECTION",
               .type = Pointer,
               .at = "5;1",
               .points_to = "49",
               .help = "Select the service the person works in."},
              {.number = ".132",
               .name = "OFFICE PHONE",
               .type = FreeText,
               .at = ".13;2",
               .min_length = 4,
               .max_length = 20,
               .help = "The person's office telephone."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "C", .fields = {"1"}, .lookup = true}},
      .write_ids = {"8"},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
