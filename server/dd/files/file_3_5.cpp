/*
 * Describes file 3.5, the devices, each with a required name, a free-text location and a pointer
 * to a terminal type in file 3.2. The pointer isn't required, so a device may have no subtype.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_3_5() {
  using enum FieldType;
  // The three fields lie on three nodes: 0, 1 and SUBTYPE. A field's number doesn't give its node,
  // as field 3 shows, so take the place from .at.
  return {
      .number = "3.5",
      .name = "DEVICE",
      .root = "^%ZIS(1,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 1,
               .max_length = 30,
               .help = "Enter the name of the device, 1 to 30 characters."},
              {.number = "1",
               .name = "LOCATION OF TERMINAL",
               .type = FreeText,
               .at = "1;1",
               .min_length = 1,
               .max_length = 40,
               .help = "Where the device stands."},
              {.number = "3",
               .name = "SUBTYPE",
               .type = Pointer,
               .at = "SUBTYPE;1",
               .points_to = "3.2",
               .help = "Select the terminal type of the device."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
