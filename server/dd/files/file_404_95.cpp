/*
 * Describes saved queries: what each is called, who owns it, which report it is for and whether
 * others may run it. Owner and report are required pointers, so a query belongs to exactly one of
 * each. Access is required as well, so whether a query is shared is stated outright and not
 * inferred from an empty value.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// A user's saved choices for one report.
FileDef File_404_95() {
  using enum FieldType;
  using namespace dd_numbers::query_template;
  // ACCESS stores "1" or "2", and AD indexes that code, so the public queries can be gathered
  // under "2", while AC gathers those of one owner. What a user may run is the two sets together,
  // and a public query of their own appears in both, so a combined list has to drop the repeat.
  return {
      .number = kFile,
      .name = "QUERY TEMPLATE",
      .root = "^SD(404.95,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 50,
               .help = "Enter the name of the query, 3 to 50 characters."},
              {.number = kOwner,
               .name = "OWNER",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = dd_numbers::new_person::kFile,
               .help = "The user who owns the query."},
              {.number = kAccess,
               .name = "ACCESS",
               .type = SetOfCodes,
               .at = "0;3",
               .required = true,
               .codes = {{"1", "PRIVATE"}, {"2", "PUBLIC"}},
               .help = "PUBLIC when every user may run the query."},
              {.number = kReport,
               .name = "REPORT",
               .type = Pointer,
               .at = "0;4",
               .required = true,
               .points_to = dd_numbers::report_definition::kFile,
               .help = "The report the query is for."},
              {.number = kDateLastSaved,
               .name = "DATE LAST SAVED",
               .type = Date,
               .at = "0;5",
               .with_time = true,
               .help = "When the query was last saved."},
              {.number = kDescription,
               .name = "DESCRIPTION",
               .type = WordProcessing,
               .at = "1",
               .help = "What the query is for."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "AC", .fields = {kOwner}},
                {.name = "AD", .fields = {kAccess}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
