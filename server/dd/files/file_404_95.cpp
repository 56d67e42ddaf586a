/*
 * Describes file 404.95, the saved queries. Required pointers bind a query to its owner in file
 * 200 and its report in file 404.92, so neither can be left empty.
 */
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// A user's saved choices for one report.
FileDef File_404_95() {
  using enum FieldType;
  // ACCESS stores 1 for PRIVATE and 2 for PUBLIC, not 1 and 0, so a test for a nonzero value would
  // take a private query for a public one. AC leads from an owner to the owner's queries and AD
  // from an access code to the queries that have it. A public query is in both indexes, so code
  // that joins a user's own queries with the public ones must drop duplicates.
  return {
      .number = "404.95",
      .name = "QUERY TEMPLATE",
      .root = "^SD(404.95,",
      .fields =
          {
              {.number = ".01",
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 50,
               .help = "Enter the name of the query, 3 to 50 characters."},
              {.number = ".02",
               .name = "OWNER",
               .type = Pointer,
               .at = "0;2",
               .required = true,
               .points_to = "200",
               .help = "The user who owns the query."},
              {.number = ".03",
               .name = "ACCESS",
               .type = SetOfCodes,
               .at = "0;3",
               .required = true,
               .codes = {{"1", "PRIVATE"}, {"2", "PUBLIC"}},
               .help = "PUBLIC when every user may run the query."},
              {.number = ".04",
               .name = "REPORT",
               .type = Pointer,
               .at = "0;4",
               .required = true,
               .points_to = "404.92",
               .help = "The report the query is for."},
              {.number = ".05",
               .name = "DATE LAST SAVED",
               .type = Date,
               .at = "0;5",
               .with_time = true,
               .help = "When the query was last saved."},
              {.number = "1",
               .name = "DESCRIPTION",
               .type = WordProcessing,
               .at = "1",
               .help = "What the query is for."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "AC", .fields = {".02"}},
                {.name = "AD", .fields = {".03"}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
