/*
 * Describes file 404.52, in which an entry records one change: a staff member takes or leaves a
 * position on a date. Who holds a position is therefore not stored as a span but follows from
 * reading its entries in date order. File 404.53 keeps preceptor links in the same way. Positions
 * come from file 404.57, people from file 200 and reasons from file 403.44.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The dated history of the staff members holding a position.
FileDef File_404_52() {
  using enum FieldType;
  // A person who takes a position on 1 March and leaves it on 1 June has two entries, the first
  // with status 1 and the second with 0. ADATE puts the position before the date, so one
  // position's changes stay together by date; the other order would group them by day. The
  // effective date carries no time, so two changes on one day share the same date. The FTEE runs
  // from 0 to 1 with two decimals: 0.25 fits, 0.125 has too many decimals and 1.5 is too large.
  return {
      .number = "404.52",
      .name = "POSITION ASSIGNMENT HISTORY",
      .root = "^SCTM(404.52,",
      .fields =
          {
              {.number = ".01",
               .name = "POSITION",
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = "404.57",
               .help = "The position the staff member holds."},
              {.number = ".02",
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the change takes effect."},
              {.number = ".03",
               .name = "STAFF MEMBER",
               .type = Pointer,
               .at = "0;3",
               .required = true,
               .points_to = "200",
               .help = "Select the staff member."},
              {.number = ".04",
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;4",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE when the staff member takes the position, INACTIVE when the "
                       "staff member leaves it."},
              {.number = ".05",
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;5",
               .points_to = "403.44",
               .help = "Select the reason for the change."},
              {.number = ".06",
               .name = "USER WHO ENTERED",
               .type = Pointer,
               .at = "0;6",
               .points_to = "200",
               .help = "The user who entered the change."},
              {.number = ".07",
               .name = "DATE ENTERED",
               .type = Date,
               .at = "0;7",
               .with_time = true,
               .help = "When the change was entered."},
              {.number = ".08",
               .name = "DATE LAST EDITED",
               .type = Date,
               .at = "0;8",
               .with_time = true,
               .help = "When the change was last edited."},
              {.number = ".09",
               .name = "DIRECT PRIMARY CARE FTEE",
               .type = Numeric,
               .at = "0;9",
               .min_value = 0,
               .max_value = 1,
               .decimals = 2,
               .help = "Enter the share of a full-time post given to direct primary care, "
                       "from 0 to 1 with at most two decimals."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "C", .fields = {".03"}},
                {.name = "ADATE", .fields = {".01", ".02"}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
