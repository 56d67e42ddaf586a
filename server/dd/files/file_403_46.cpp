/*
 * Describes the list of standard roles for positions, each with yes/no marks for primary care, for
 * being withdrawn from choice and for needing a preceptor. The function only builds and returns
 * the description; it reads and writes no entries.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_403_46() {
  using enum FieldType;
  using namespace dd_numbers::standard_position;
  // The three marks are not required, so code that reads one must cope with an empty value that is
  // neither YES nor NO. They take pieces 2 to 4 of node 0, and swapping two of them would make
  // values already filed read as the wrong mark.
  return {
      .number = kFile,
      .name = "STANDARD POSITION",
      .root = "^SD(403.46,",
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
               .help = "Enter the name of the standard role, 3 to 30 characters."},
              {.number = kPrimaryCareRole,
               .name = "PRIMARY CARE ROLE",
               .type = SetOfCodes,
               .at = "0;2",
               .codes = YesNo(),
               .help = "YES when positions of this role give primary care."},
              {.number = kInactive,
               .name = "INACTIVE",
               .type = SetOfCodes,
               .at = "0;3",
               .codes = YesNo(),
               .help = "YES when the role may no longer be chosen."},
              {.number = kRequiresPreceptor,
               .name = "REQUIRES PRECEPTOR",
               .type = SetOfCodes,
               .at = "0;4",
               .codes = YesNo(),
               .help = "YES when a position of this role may work only under a preceptor."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
