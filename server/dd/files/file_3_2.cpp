/*
 * Describes the terminal type file, whose entries hold a name and nothing more; the SUBTYPE field
 * of the device file points to them.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_3_2() {
  using enum FieldType;
  using namespace dd_numbers::terminal_type;
  // A required name cannot be emptied on an existing entry, and a new entry without one is
  // refused.
  return {
      .number = kFile,
      .name = "TERMINAL TYPE",
      .root = "^%ZIS(2,",
      .fields = {{.number = kName,
                  .name = "NAME",
                  .type = FreeText,
                  .at = "0;1",
                  .required = true,
                  .min_length = 1,
                  .max_length = 30,
                  .help = "Enter the name of the terminal type, 1 to 30 characters. Printer "
                          "types begin with \"P-\"."}},
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
