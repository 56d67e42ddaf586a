/*
 * Describes the device file, with the name, place and terminal type of a device each on a node of
 * its own, so that changing one leaves the other two nodes alone.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_3_5() {
  using enum FieldType;
  using namespace dd_numbers::device;
  // A node may be a word as well as a number: for device 4 of terminal type 9,
  // ^%ZIS(1,4,"SUBTYPE") holds 9. Removing the subtype kills that node, since no other piece is
  // left on it.
  return {
      .number = kFile,
      .name = "DEVICE",
      .root = "^%ZIS(1,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 1,
               .max_length = 30,
               .help = "Enter the name of the device, 1 to 30 characters."},
              {.number = kLocationOfTerminal,
               .name = "LOCATION OF TERMINAL",
               .type = FreeText,
               .at = "1;1",
               .min_length = 1,
               .max_length = 40,
               .help = "Where the device stands."},
              {.number = kSubtype,
               .name = "SUBTYPE",
               .type = Pointer,
               .at = "SUBTYPE;1",
               .points_to = dd_numbers::terminal_type::kFile,
               .help = "Select the terminal type of the device."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
