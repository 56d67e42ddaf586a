// How the lister and the finder write the entries they found: the packed data lines, the
// unpacked blocks of entry numbers, field values, index values and write identifiers, and the
// paging block.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/dd/record_view.h"
#include "server/dd/request.h"

namespace zepa::dd {

struct FoundEntry {
  std::string ien;
  std::string index_value;  // internal; the entry number when listed by number
};

struct Listing {
  std::vector<FoundEntry> entries;
  std::vector<const Field*> fields;
  std::vector<const Field*> id_fields;  // extra write identifiers asked for with "ID"
  const Field* index_field = nullptr;   // null when listed by entry number
  bool internal = false;
  bool write_ids = false;
  bool index_values = false;
  std::optional<FoundEntry> more;  // the last entry of a page that has more after it
};

// What a lister or finder request asks to be written: "FIELDS", "ID" and the "OPTIONS" "WID"
// (write identifiers) and "IX" (index values). Throws Refusal for an unknown field.
Listing RequestedListing(const FileDef& file, const Request& request);

// "[Misc]" and "MORE^value^ien" when there is more, then the entries.
void AppendPacked(std::vector<std::string>& out, const Listing& listing,
                  const std::vector<RecordView>& records);
void AppendUnpacked(std::vector<std::string>& out, const Listing& listing,
                    const std::vector<RecordView>& records);

}  // namespace zepa::dd
