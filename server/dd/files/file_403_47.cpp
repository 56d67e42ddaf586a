/*
 * Describes the list of purposes a team can have, each a required name with an optional text about
 * it.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_403_47() {
  using enum FieldType;
  using namespace dd_numbers::team_purpose;
  // The description has a node of its own, "1", with no piece, since word-processing text runs
  // over many lines and cannot share the pieces of node 0.
  return {
      .number = kFile,
      .name = "TEAM PURPOSE",
      .root = "^SD(403.47,",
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
               .help = "Enter the purpose, 3 to 30 characters."},
              {.number = kDescription,
               .name = "DESCRIPTION",
               .type = WordProcessing,
               .at = "1",
               .help = "What teams of this purpose do."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
