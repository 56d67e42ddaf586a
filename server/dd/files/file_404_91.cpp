/*
 * Describes file 404.91, whose entries keep the institution on node 0 and the settings on node
 * ZEPA. The institution comes from file 4 and the mail group from file 3.8.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The site's parameters; the node "ZEPA" holds what this application reads at sign-on.
FileDef File_404_91() {
  using enum FieldType;
  // On node ZEPA the last digit of the field number is the place: 801 is at 1, 803 at 3 and 804 at
  // 4. Place 2 has no field here, and closing the gap would shift stored values. The two switches
  // may be empty, but the mail group is required.
  return {
      .number = "404.91",
      .name = "SCHEDULING PARAMETER",
      .root = "^SD(404.91,",
      .fields =
          {
              {.number = ".01",
               .name = "INSTITUTION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = "4",
               .help = "The institution of the site."},
              {.number = "801",
               .name = "USER CLASS REQUIRED",
               .type = SetOfCodes,
               .at = "ZEPA;1",
               .codes = YesNo(),
               .help = "YES when every position must name a user class."},
              {.number = "803",
               .name = "AUTO-LINKS ENABLED",
               .type = SetOfCodes,
               .at = "ZEPA;3",
               .codes = YesNo(),
               .help = "YES when teams may be linked automatically to wards, clinics and "
                       "practitioners."},
              {.number = "804",
               .name = "REASSIGNMENT MAIL GROUP",
               .type = Pointer,
               .at = "ZEPA;4",
               .required = true,
               .points_to = "3.8",
               .help = "Select the mail group told about multiple reassignments."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
