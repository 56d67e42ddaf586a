/*
 * Defines the list of reasons for a status change, and the multiple nested in it that says which
 * kinds of change a reason serves. The two definitions name each other by number: the subfile of
 * the first is the second, and the parent of the second is the first, so a renumbering has to
 * reach both. The histories of staff and preceptor assignments point to the upper file.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// Short names such as kFile and kName come from the namespace imported inside the body. A field
// copied from another definition can still compile here yet take this file's numbers.
FileDef File_403_44() {
  using enum FieldType;
  using namespace dd_numbers::status_change_reason;
  // USAGE is placed at "U" with no piece, because a multiple holds entries of its own and not one
  // value.
  return {
      .number = kFile,
      .name = "STATUS CHANGE REASON",
      .root = "^SD(403.44,",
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
               .help = "Enter the reason, 3 to 30 characters."},
              {.number = kInactive,
               .name = "INACTIVE",
               .type = SetOfCodes,
               .at = "0;2",
               .codes = YesNo(),
               .help = "YES when the reason may no longer be chosen."},
              {.number = kUsage,
               .name = "USAGE",
               .type = Multiple,
               .at = "U",
               .subfile = dd_numbers::status_change_reason_usage::kFile,
               .help = "The kinds of status change the reason serves."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

FileDef File_403_441() {
  using enum FieldType;
  using namespace dd_numbers::status_change_reason_usage;
  // No root is given, as these entries lie under node "U" of a parent entry. The codes, such as
  // "ZM1", are what is stored, so changing one would leave filed entries without a meaning.
  return {
      .number = kFile,
      .name = "USAGE",
      .parent = dd_numbers::status_change_reason::kFile,
      .fields = {{.number = kUsage,
                  .name = "USAGE",
                  .type = SetOfCodes,
                  .at = "0;1",
                  .required = true,
                  .codes = {{"ZM1", "TEAM STATUS"},
                            {"ZM3", "POSITION STATUS"},
                            {"ZM5", "STAFF ASSIGNMENT"},
                            {"ZM6", "PRECEPTOR LINK"}},
                  .help = "Select a kind of status change the reason serves."}},
      .xrefs = {{.name = "B", .fields = {kUsage}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
