/*
 * Describes the file of persons for the filer: where each value is stored, what it may hold and
 * which indexes follow it. Values are spread over nodes 0, 1, 5 and .13 of an entry, so filing one
 * field reads and rewrites just the node that field is on.
 */
#include "common/dd_numbers.h"
#include "server/dd/files/code_sets.h"
#include "server/dd/files/files.h"

namespace zepa::dd::files {

FileDef File_200() {
  using enum FieldType;
  using namespace dd_numbers::new_person;
  // Pieces 3 to 8 of node 0 have no field here; the filer keeps whatever an existing entry holds
  // in them, and a new entry with initials AL and title CLERK gets NAME^AL^^^^^^^CLERK. Sex is
  // piece 2 of node 1, so F alone is stored as ^F. SERVICE/SECTION holds the entry number in the
  // file it points to, not the service's name.
  return {
      .number = kFile,
      .name = "NEW PERSON",
      .root = "^QZ(200,",
      .fields =
          {
              {.number = kName,
               .name = "NAME",
               .type = FreeText,
               .at = "0;1",
               .required = true,
               .min_length = 3,
               .max_length = 35,
               .name_rules = true,
               .help = "Enter the person's name as LAST,FIRST MIDDLE, 3 to 35 characters."},
              {.number = kInitial,
               .name = "INITIAL",
               .type = FreeText,
               .at = "0;2",
               .min_length = 2,
               .max_length = 4,
               .help = "Enter the person's initials, 2 to 4 letters."},
              {.number = kSex,
               .name = "SEX",
               .type = SetOfCodes,
               .at = "1;2",
               .codes = {{"M", "MALE"}, {"F", "FEMALE"}},
               .help = "Enter the person's sex."},
              {.number = kTitle,
               .name = "TITLE",
               .type = FreeText,
               .at = "0;9",
               .min_length = 1,
               .max_length = 30,
               .help = "The person's job title."},
              {.number = kServiceSection,
               .name = "SERVICE/SECTION",
               .type = Pointer,
               .at = "5;1",
               .points_to = dd_numbers::service_section::kFile,
               .help = "Select the service the person works in."},
              {.number = kOfficePhone,
               .name = "OFFICE PHONE",
               .type = FreeText,
               .at = ".13;2",
               .min_length = 4,
               .max_length = 20,
               .help = "The person's office telephone."},
          },
      .xrefs = {{.name = "B", .fields = {kName}, .lookup = true},
                {.name = "C", .fields = {kInitial}, .lookup = true}},
      .write_ids = {kTitle},
      .edit_key = kSetupKey,
  };
}

}  // namespace zepa::dd::files
