/*
 * Describes the list of reports, each with a name, a mark for whether it may be run and a text on
 * what it shows; saved queries point to these entries.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_404_92() {
  using enum FieldType;
  using namespace dd_numbers::report_definition;
  // The mark is a positive one, ACTIVE, where the lists of reasons and roles use INACTIVE. A YES
  // here means the opposite of a YES there, and a filter copied from those lists would hide the
  // wrong entries.
  return {
      .number = kFile,
      .name = "REPORT DEFINITION",
      .root = "^SD(404.92,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 60,
               .help = "Enter the name of the report, 3 to 60 characters."},
              {.number = kActive,
               .name = "ACTIVE",
               .type = SetOfCodes,
               .at = "0;2",
               .codes = YesNo(),
               .help = "YES when the report may be run."},
              {.number = kDescription,
               .name = "DESCRIPTION",
               .type = WordProcessing,
               .at = "1",
               .help = "What the report shows."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
