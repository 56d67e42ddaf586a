/*
 * Builds the ward table under ^DIC(42,. Name and service share node 0, while the pointer to the
 * hospital location sits in a node of its own, 44.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_42() {
  using enum FieldType;
  // A position in .at says where stored records hold the value, so the gap at "0;2" has to stay:
  // moving SERVICE there would read the wrong piece. SERVICE holds the short code, such as "NH",
  // and the text beside it is for display.
  return {
      .number = "42",
      .name = "WARD LOCATION",
      .root = "^DIC(42,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 1,
               .max_length = 30,
               .help = "Enter the name of the ward, 1 to 30 characters."},
              {.number = ".03",
               .name = "SERVICE",
               .type = SetOfCodes,
               .at = "0;3",
               .codes = {{"M", "MEDICINE"},
                         {"S", "SURGERY"},
                         {"P", "PSYCHIATRY"},
                         {"NH", "NURSING HOME CARE"},
                         {"D", "DOMICILIARY"}},
               .help = "The service the ward belongs to."},
              {.number = "44",
               .name = "HOSPITAL LOCATION",
               .type = Pointer,
               .at = "44;1",
               .points_to = "44",
               .help = "The hospital location of the ward."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
