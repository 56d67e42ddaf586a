/*
 * Turns the description of an owner into a complete history table. The caller supplies the file's
 * number and name and the whole identity of the .01 pointer; the date, status and reason fields,
 * the indexes and the edit key are the same for each owner.
 */
#include "server/dd/files/status_history.h"

#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

// The file number serves twice, as the number and inside the root: "404.58" gives "^SCTM(404.58,".
FileDef StatusHistoryFile(const HistoryOwner& owner) {
  using enum FieldType;
  // "ADATE" covers owner and date together and is not a lookup index; the finder refuses it, since
  // it accepts single-field indexes only.
  return {
      .number = owner.file_number,
      .name = owner.file_name,
      .root = "^SCTM(" + owner.file_number + ",",
      .fields =
          {
              {.number = ".01",
               .name = owner.owner_field,
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = owner.owner_file,
               .help = owner.owner_help},
              {.number = ".02",
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the status takes effect."},
              {.number = ".03",
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;3",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE or INACTIVE from the effective date on."},
              {.number = ".04",
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;4",
               .points_to = "403.44",
               .help = "Select the reason for the change."},
          },
      .xrefs = {{.name = "B", .fields = {".01"}, .lookup = true},
                {.name = "ADATE", .fields = {".01", ".02"}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
