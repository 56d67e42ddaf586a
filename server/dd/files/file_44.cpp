/*
 * Describes the list of places in the hospital, such as clinics, wards and operating rooms, told
 * apart by a required type. Several lists meet here: a location points to its institution and its
 * stop code, and a ward points to a location. The type does not govern the other fields, so as far
 * as this definition goes a stop code may be filed on a location that is not a clinic.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_44() {
  using enum FieldType;
  using namespace dd_numbers::hospital_location;
  // The two dates share node "I" and are read as a pair: a location inactivated on 1 March and
  // reactivated on 1 June is out of use from March until June. Code that looked only at the first
  // date would take it for closed after June too. Either date may be empty. B and C are both
  // marked for lookup, so a location can be found by its name or by its abbreviation, which is
  // optional and at most 7 characters long.
  return {
      .number = kFile,
      .name = "HOSPITAL LOCATION",
      .root = "^SC(",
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
               .help = "Enter the name of the location, 3 to 30 characters."},
              {.number = kAbbreviation,
               .name = "ABBREVIATION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 7,
               .help = "Enter a short name of 1 to 7 characters."},
              {.number = kType,
               .name = "TYPE",
               .type = SetOfCodes,
               .at = "0;3",
               .required = true,
               .codes = {{"C", "CLINIC"},
                         {"M", "MODULE"},
                         {"W", "WARD"},
                         {"Z", "OTHER LOCATION"},
                         {"N", "NON-CLINIC STOP"},
                         {"F", "FILE AREA"},
                         {"I", "IMAGING"},
                         {"OR", "OPERATING ROOM"}},
               .help = "What kind of location this is."},
              {.number = kInstitution,
               .name = "INSTITUTION",
               .type = Pointer,
               .at = "0;4",
               .points_to = dd_numbers::institution::kFile,
               .help = "Select the institution of the location."},
              {.number = kStopCodeNumber,
               .name = "STOP CODE NUMBER",
               .type = Pointer,
               .at = "0;7",
               .points_to = dd_numbers::clinic_stop::kFile,
               .help = "Select the stop code of the clinic."},
              {.number = kInactivateDate,
               .name = "INACTIVATE DATE",
               .type = Date,
               .at = "I;1",
               .help = "The date from which the location is no longer used."},
              {.number = kReactivateDate,
               .name = "REACTIVATE DATE",
               .type = Date,
               .at = "I;2",
               .help = "The date from which an inactivated location is used again."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "C", .fields = {kAbbreviation}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
