/*
 * Builds the table for services and sections: a required name, an abbreviation and a code telling
 * clinical, administrative and mixed services apart, with lookup indexes on the name and the
 * abbreviation.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_49() {
  using enum FieldType;
  using namespace dd_numbers::service_section;
  // The finder searches B alone unless the request names C or sends the "M" flag, which takes in
  // the other lookup indexes. An entry without an abbreviation gets no C node, so it can be found
  // only by its name.
  return {
      .number = kFile,
      .name = "SERVICE/SECTION",
      .root = "^DIC(49,",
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
               .help = "Enter the name of the service, 3 to 30 characters."},
              {.number = kAbbreviation,
               .name = "ABBREVIATION",
               .type = FreeText,
               .at = "0;2",
               .min_length = 1,
               .max_length = 10,
               .help = "Enter a short name of 1 to 10 characters."},
              {.number = kTypeOfService,
               .name = "TYPE OF SERVICE",
               .type = SetOfCodes,
               .at = "0;3",
               .codes = {{"C", "CLINICAL"}, {"A", "ADMINISTRATIVE"}, {"B", "BOTH"}},
               .help = "Whether the service gives patient care."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "C", .fields = {kAbbreviation}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
