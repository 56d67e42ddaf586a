/*
 * Builds the table of a status history whose entries each tie an owner to a date and a status. The
 * caller supplies the file's number and name and the wording and target of the owner field; the
 * rest of the layout is fixed. That lets history.cpp read team and position histories with the
 * same field numbers.
 */
#include "server/dd/files/status_history.h"

#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef StatusHistoryFile(const HistoryOwner& owner) {
  using enum FieldType;
  using namespace dd_numbers::status_history;
  // ADATE must keep the owner before the date, because HistoryLines descends by owner and then
  // walks the dates. Both fields are required: IndexNodes makes no node when either is empty, and
  // the entry would drop out of its owner's history. With file_number "404.58" the root is
  // "^SCTM(404.58,".
  return {
      .number = owner.file_number,
      .name = owner.file_name,
      .root = "^SCTM(" + owner.file_number + ",",
      .fields =
          {
              {.number = kOwner,
               .name = owner.owner_field,
               .type = Pointer,
               .at = "0;1",
               .required = true,
               .points_to = owner.owner_file,
               .help = owner.owner_help},
              {.number = kEffectiveDate,
               .name = "EFFECTIVE DATE",
               .type = Date,
               .at = "0;2",
               .required = true,
               .help = "Enter the date the status takes effect."},
              {.number = kStatus,
               .name = "STATUS",
               .type = SetOfCodes,
               .at = "0;3",
               .required = true,
               .codes = ActiveInactive(),
               .help = "ACTIVE or INACTIVE from the effective date on."},
              {.number = kStatusReason,
               .name = "STATUS REASON",
               .type = Pointer,
               .at = "0;4",
               .points_to = dd_numbers::status_change_reason::kFile,
               .help = "Select the reason for the change."},
          },
      .xrefs = {{.name = "B", .fields = {kOwner}, .lookup = true},
                {.name = "ADATE", .fields = {kOwner, kEffectiveDate}}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
