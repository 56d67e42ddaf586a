/*
 * Describes the mail group file, which combines caret-separated values on node 0 with a
 * free-length description kept as separate lines under node 2.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_3_8() {
  using enum FieldType;
  using namespace dd_numbers::mail_group;
  // The description's `at` has no piece because its text takes the whole node. For group 5, two
  // lines go to ^XMB(3.8,5,2,1,0) and ^XMB(3.8,5,2,2,0). Filing new text kills node 2 first, so a
  // shorter text leaves no old lines behind.
  return {
      .number = kFile,
      .name = "MAIL GROUP",
      .root = "^XMB(3.8,",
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
               .help = "Enter the name of the mail group, 3 to 30 characters."},
              {.number = kType,
               .name = "TYPE",
               .type = SetOfCodes,
               .at = "0;2",
               .codes = {{"PU", "PUBLIC"}, {"PR", "PRIVATE"}},
               .help = "Whether anyone may join the group."},
              {.number = kDescription,
               .name = "DESCRIPTION",
               .type = WordProcessing,
               .at = "2",
               .help = "What the mail group is for."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
