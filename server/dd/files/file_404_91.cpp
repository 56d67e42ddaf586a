/*
 * Describes the settings of a site: its institution, two yes/no switches and the mail group told
 * about multiple reassignments. The institution sits on node 0, and the other three share a node
 * of their own.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The site's parameters; the node "ZEPA" holds what this application reads at sign-on.
FileDef File_404_91() {
  using enum FieldType;
  using namespace dd_numbers::scheduling_parameter;
  // A location such as "ZEPA;3" means piece 3 of the node named "ZEPA"; piece 2 of that node has
  // no field here. The two switches may be empty, so a reader has to settle what an unset switch
  // means, but the mail group is required and an entry cannot be complete without one.
  return {
      .number = kFile,
      .name = "SCHEDULING PARAMETER",
      .root = "^SD(404.91,",
      .fields =
          {
              {.number = kInstitution,
               .name = "INSTITUTION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::institution::kFile,
               .help = "The institution of the site."},
              {.number = kUserClassRequired,
               .name = "USER CLASS REQUIRED",
               .type = SetOfCodes,
               .at = "ZEPA;1",
               .codes = YesNo(),
               .help = "YES when every position must name a user class."},
              {.number = kAutoLinksEnabled,
               .name = "AUTO-LINKS ENABLED",
               .type = SetOfCodes,
               .at = "ZEPA;3",
               .codes = YesNo(),
               .help = "YES when teams may be linked automatically to wards, clinics and "
                       "practitioners."},
              {.number = kReassignmentMailGroup,
               .name = "REASSIGNMENT MAIL GROUP",
               .type = Pointer,
               .at = "ZEPA;4",
               .required = true,
               .points_to = dd_numbers::mail_group::kFile,
               .help = "Select the mail group told about multiple reassignments."},
          },
      .xrefs = {{.name = "B", .fields = {kInstitution}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
