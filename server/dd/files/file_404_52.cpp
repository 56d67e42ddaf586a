/*
 * Describes a history in which an entry records one change: on an effective date, a staff member
 * takes or leaves a position. A completed holding is therefore a pair of entries, ACTIVE and later
 * INACTIVE, and not one entry with two dates. Whether someone holds the position on a given day
 * follows from their latest entry up to that day. Position, date, staff member and status are all
 * required, since an entry lacking one could not be placed in that sequence.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The dated history of the staff members holding a position.
FileDef File_404_52() {
  using enum FieldType;
  using namespace dd_numbers::position_assignment_history;
  // ADATE sorts by position and then effective date, so the changes of a position can be read in
  // date order; C finds the entries of one staff member. The FTEE runs from 0 to 1 with at most
  // two decimals: 0.25 fits, 0.125 has one decimal too many and 1.5 is over the limit. The two
  // literals of the STATUS help are joined into one string, so the space that ends the first has
  // to stay.
  return {
      .number = kFile,
      .name = "POSITION ASSIGNMENT HISTORY",
      .root = "^SCTM(404.52,",
      .fields =
          {
              {.number = kPosition,
               .name = "POSITION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = dd_numbers::team_position::kFile,
               .help = "The position the staff member holds."},
              {.number = kEffectiveDate,
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the change takes effect."},
              {.number = kStaffMember,
               .name = "STAFF MEMBER",
               .type = Pointer,
               .at = "0;3",
               .required = true,
               .points_to = dd_numbers::new_person::kFile,
               .help = "Select the staff member."},
              {.number = kStatus,
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;4",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE when the staff member takes the position, INACTIVE when the "
                       "staff member leaves it."},
              {.number = kStatusReason,
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;5",
               .points_to = dd_numbers::status_change_reason::kFile,
               .help = "Select the reason for the change."},
              {.number = kUserWhoEntered,
               .name = "USER WHO ENTERED",
               .type = Pointer,
               .at = "0;6",
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who entered the change."},
              {.number = kDateEntered,
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;7",
               .with_time = true,
               .help = "When the change was entered."},
              {.number = kDateLastEdited,
               .name = "DATE LAST EDITED",
               .type = Date,
               .at = "0;8",
               .with_time = true,
               .help = "When the change was last edited."},
              {.number = kDirectPrimaryCareFtee,
               .name = "DIRECT PRIMARY CARE FTEE",
               .type = Numeric,
               .at = "0;9",
               .min_value = 0,
               .max_value = 1,
               .decimals = 2,
               .help = "Enter the share of a full-time post given to direct primary care, "
                       "from 0 to 1 with at most two decimals."},
          },
      .xrefs = {{.name = "B", .fields = {kPosition}, .lookup = true},
                {.name = "C", .fields = {kStaffMember}},
                {.name = "ADATE", .fields = {kPosition, kEffectiveDate}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
