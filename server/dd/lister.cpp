// "DDR LISTER": a page of a file's entries in the order of one of its indexes (or of their
// entry numbers, index "#"), from the start or from where the last page stopped, optionally
// only those whose index value begins with "PART" and those a screen lets through.
#include <algorithm>

#include "server/dd/ddr.h"
#include "server/dd/entry_screen.h"
#include "server/dd/index_match.h"
#include "server/dd/listing.h"
#include "server/dd/procedure.h"
#include "server/dd/read_cache.h"

namespace zepa::dd {
namespace {

struct Flags {
  bool internal = false, backwards = false, packed = false, quick = false;
};

Flags ListerFlags(std::string_view text) {
  Flags f;
  for (char c : text) {
    switch (c) {
      case 'I':
        f.internal = true;
        break;
      case 'B':
        f.backwards = true;
        break;
      case 'P':
        f.packed = true;
        break;
      case 'Q':
        f.quick = true;
        break;
      default:
        throw Refusal(errors::BadParameter("flags", text));
    }
  }
  return f;
}

// The one-field index to list by, or null for the entry numbers.
const CrossRef* ListingIndex(const FileDef& file, std::string_view name) {
  if (name == "#" || (name.empty() && !file.FindXref("B"))) return nullptr;
  const CrossRef* x = file.FindXref(name.empty() ? "B" : name);
  if (!x || x->kind != XrefKind::Regular || x->fields.size() != 1)
    throw Refusal(errors::NoSuchIndex(file.number, name));
  return x;
}

}  // namespace

Lines Lister(DdContext& ctx, const wire::Param& list) {
  return Answer([&] {
    Request request(list);
    store::Globals stored(ctx.connection);
    ReadCache globals(stored);
    const FileDef& file = RequestedFile(ctx, request);
    FileLocation location = ListedLocation(ctx, globals, file, request.Value("IENS"));
    Flags flags = ListerFlags(request.Value("FLAGS"));
    const CrossRef* xref = ListingIndex(file, request.Value("XREF"));
    size_t max = RequestedMax(request.Value("MAX"));
    EntryScreen screen(request.Value("SCREEN"), ctx);

    Listing listing = RequestedListing(file, request);
    listing.index_field = xref ? file.FindField(xref->fields.front()) : nullptr;
    listing.internal = flags.internal;

    std::string part = request.Value("PART");
    std::optional<std::string> from = request.Get("FROM"), from_ien = request.Get("FROM", "IEN");
    if (from && from->empty()) from.reset();
    if (from_ien && from_ien->empty()) from_ien.reset();

    std::string today = InternalDate(ctx.Today());
    std::vector<RecordView> records;
    // Takes an entry the screen lets through until the page is full, then notes where the next
    // page starts. Returns false to stop the walk.
    auto take = [&](const std::string& value, const std::string& ien) {
      RecordView record(*ctx.dd, globals, location, ien, ctx.Today());
      if (!record.Exists() || !screen.Passes(globals, location.root, ien, today, ctx.caller.duz))
        return true;
      if (max && records.size() == max) {
        // The next page starts after the last entry of this one.
        listing.more = listing.entries.back();
        return false;
      }
      listing.entries.push_back({ien, value});
      records.push_back(std::move(record));
      return true;
    };

    if (!xref) {
      EntryNumbers(globals, location.root, flags.backwards, from, [&](const std::string& ien) {
        return !ien.starts_with(part) || take(ien, ien);
      });
    } else {
      IndexScan scan(globals, location.root.Child(xref->name), flags.backwards);
      ValueContext values{*ctx.dd, globals, ctx.Today()};
      Matching matching = PartialMatching(values, *listing.index_field, part, flags.quick);
      bool going = true;
      auto entries_of = [&](const std::string& value, const std::optional<std::string>& after) {
        scan.Entries(value, after,
                     [&](const std::string& ien) { return going = take(value, ien); });
        return going;
      };
      auto matches = [&](const std::string& v) {
        return matching.prefix ? v.starts_with(*matching.prefix)
                               : std::find(matching.values.begin(), matching.values.end(), v) !=
                                     matching.values.end();
      };
      // A page that stopped inside a value goes on with that value's remaining entries.
      if (from && from_ien && matches(*from)) entries_of(*from, from_ien);
      if (going)
        WalkMatching(scan, matching, from,
                     [&](const std::string& v) { return entries_of(v, std::nullopt); });
    }

    Lines out;
    if (flags.packed)
      AppendPacked(out, listing, records);
    else
      AppendUnpacked(out, listing, records);
    return out;
  });
}

}  // namespace zepa::dd
