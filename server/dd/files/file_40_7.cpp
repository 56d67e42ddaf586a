/*
 * Describes the list of clinic stop codes, each with a name, a three-digit number and an optional
 * date of retirement; hospital locations point to it.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_40_7() {
  using enum FieldType;
  using namespace dd_numbers::clinic_stop;
  // B and C are both marked for lookup, so an entry can be found by name or by stop code. The stop
  // code is an ordinary field and not the entry's own number, which is what a pointer holds. The
  // limits are inclusive: 100 and 999 fit, 99 and 1000 do not.
  return {
      .number = kFile,
      .name = "CLINIC STOP",
      .root = "^DIC(40.7,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 2,
               .max_length = 30,
               .name_rules = true,
               .help = "Enter the name of the stop code, 2 to 30 characters."},
              {.number = kAmisReportingStopCode,
               .name = "AMIS REPORTING STOP CODE",
               .type = Numeric,
               .at = "0;2",
               .min_value = 100,
               .max_value = 999,
               .help = "Enter the three-digit stop code, from 100 to 999."},
              {.number = kInactiveDate,
               .name = "INACTIVE DATE",
               .type = Date,
               .at = "0;3",
               .help = "The date from which the stop code is no longer used."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "C", .fields = {kAmisReportingStopCode}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
