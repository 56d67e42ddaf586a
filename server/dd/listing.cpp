/*
 * Turns a page of records into reply lines. RequestedListing reads what the caller wants shown;
 * the lister then fills in the entries and the continuation mark, and one of the two Append
 * functions writes the result. The packed form puts a record on one line, while the unpacked form
 * writes separate blocks that follow the same record order.
 */
#include "server/dd/listing.h"

#include "server/dd/procedure.h"

namespace zepa::dd {
namespace {

std::string Value(const RecordView& record, const Field& field, bool internal) {
  return internal ? record.Internal(field) : record.External(field);
}

// The file's own identifiers come before the requested ones. Values are external even in an
// internal listing, and empty ones are skipped, so the count can differ between records.
std::vector<std::string> WriteIds(const Listing& listing, const RecordView& record) {
  std::vector<std::string> lines;
  if (!listing.write_ids) return lines;
  auto add = [&](const Field& f) {
    std::string v = record.External(f);
    if (!v.empty()) lines.push_back(std::move(v));
  };
  for (const std::string& n : record.file().write_ids) add(*record.file().FindField(n));
  for (const Field* f : listing.id_fields) add(*f);
  return lines;
}

void AppendMore(std::vector<std::string>& out, const Listing& listing) {
  if (!listing.more) return;
  out.push_back("[Misc]");
  // Carries the last entry shown, such as "MORE^SMITH^12", which the caller can send back as FROM
  // and its IEN to get the next page.
  out.push_back("MORE^" + listing.more->index_value + "^" + listing.more->ien);
}

}  // namespace

Listing RequestedListing(const FileDef& file, const Request& request) {
  Listing listing;
  std::string options = request.Value("OPTIONS");
  listing.fields = RequestedFields(file, request.Value("FIELDS"), false);
  listing.id_fields = RequestedFields(file, request.Value("ID"), false);
  // Asking for ID fields switches identifiers on even without "WID" in the options.
  listing.write_ids = options.find("WID") != std::string::npos || !listing.id_fields.empty();
  listing.index_values = options.find("IX") != std::string::npos;
  return listing;
}

void AppendPacked(std::vector<std::string>& out, const Listing& listing,
                  const std::vector<RecordView>& records) {
  AppendMore(out, listing);
  out.push_back("[BEGIN_diDATA]");
  for (const RecordView& record : records) {
    std::string line = record.ien();
    // An empty field still adds its "^", so the requested fields keep fixed positions; identifiers
    // after them do not.
    for (const Field* f : listing.fields) line += "^" + Value(record, *f, listing.internal);
    for (const std::string& id : WriteIds(listing, record)) line += "^" + id;
    out.push_back(std::move(line));
  }
  out.push_back("[END_diDATA]");
}

void AppendUnpacked(std::vector<std::string>& out, const Listing& listing,
                    const std::vector<RecordView>& records) {
  AppendMore(out, listing);
  out.push_back("BEGIN_IENs");
  for (const RecordView& record : records) out.push_back(record.ien());
  out.push_back("END_IENs");

  out.push_back("BEGIN_IDVALUES");
  std::string numbers;
  for (const Field* f : listing.fields) numbers += (numbers.empty() ? "" : ";") + f->number;
  // For fields .01 and .02 this gives ".01;.02^2"; with no fields it is "^0".
  out.push_back(numbers + "^" + std::to_string(listing.fields.size()));
  // Values are written one per line, record by record, empty ones included, so a reader can split
  // them by the field count above.
  for (const RecordView& record : records)
    for (const Field* f : listing.fields) out.push_back(Value(record, *f, listing.internal));
  out.push_back("END_IDVALUES");

  if (listing.index_values) {
    out.push_back("BEGIN_IXVALUES");
    out.push_back("1");
    for (size_t i = 0; i < records.size(); ++i) {
      // Entries and records run in parallel: the lister adds to both together, and position i must
      // mean the same entry in each.
      const std::string& v = listing.entries[i].index_value;
      // Without an index field the listing runs by entry number, and that value is shown as it
      // stands.
      out.push_back(!listing.index_field || listing.internal
                        ? v
                        : ExternalValue(records[i].dictionary(), records[i].globals(),
                                        *listing.index_field, v, records[i].today()));
    }
    out.push_back("END_IXVALUES");
  }

  if (listing.write_ids) {
    out.push_back("BEGIN_WIDVALUES");
    for (const RecordView& record : records) {
      std::vector<std::string> ids = WriteIds(listing, record);
      // The count tells the reader how many identifier lines follow: "WID^12^2" is followed by
      // two.
      out.push_back("WID^" + record.ien() + "^" + std::to_string(ids.size()));
      out.insert(out.end(), ids.begin(), ids.end());
    }
    out.push_back("END_WIDVALUES");
  }
}

}  // namespace zepa::dd
