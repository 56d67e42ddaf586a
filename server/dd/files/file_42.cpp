/*
 * Describes the list of wards, each with the service it belongs to and a pointer to its
 * counterpart among the hospital locations.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_42() {
  using enum FieldType;
  using namespace dd_numbers::ward_location;
  // The pointer lies on a node named "44", so "44;1" means piece 1 of that node. SERVICE stores
  // the code, which is one letter or the two of "NH", so readers must not assume a single
  // character. Neither field is required, so a ward may have no hospital location to follow.
  return {
      .number = kFile,
      .name = "WARD LOCATION",
      .root = "^DIC(42,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 1,
               .max_length = 30,
               .help = "Enter the name of the ward, 1 to 30 characters."},
              {.number = kService,
               .name = "SERVICE",
               .type = SetOfCodes,
               .at = "0;3",
               .codes = {{"M", "MEDICINE"},
                         {"S", "SURGERY"},
                         {"P", "PSYCHIATRY"},
                         {"NH", "NURSING HOME CARE"},
                         {"D", "DOMICILIARY"}},
               .help = "The service the ward belongs to."},
              {.number = kHospitalLocation,
               .name = "HOSPITAL LOCATION",
               .type = Pointer,
               .at = "44;1",
               .points_to = dd_numbers::hospital_location::kFile,
               .help = "The hospital location of the ward."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
