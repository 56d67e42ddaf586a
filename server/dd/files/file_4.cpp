/*
 * Describes the institution file, in which an entry can be looked up by its name or by its station
 * number.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_4() {
  using enum FieldType;
  using namespace dd_numbers::institution;
  // The station number is the one field on node 99, so clearing it kills the node. Index D follows
  // it: a change from 500 to 501 kills the old index node and sets the new one in the same
  // transaction.
  return {
      .number = kFile,
      .name = "INSTITUTION",
      .root = "^DIC(4,",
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
               .help = "Enter the name of the institution, 3 to 30 characters."},
              {.number = kStationNumber,
               .name = "STATION NUMBER",
               .type = FreeText,
               .at = "99;1",
               .min_length = 1,
               .max_length = 7,
               .help = "Enter the station number of the institution, 1 to 7 characters."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "D", .fields = {kStationNumber}, .lookup = true}},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
