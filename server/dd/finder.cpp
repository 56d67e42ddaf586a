// "DDR FINDER" and "DDR FIND1": the entries whose index value matches a typed value. Without
// flags a value matches the index values equal to it or beginning with it; "X" takes equal
// ones only, "O" equal ones when there are any, "A" also takes a number as the entry number,
// "M" searches every lookup index of the file and "Q" takes the value as stored text. A
// value found nowhere as typed is tried again in capitals.
#include <algorithm>
#include <cctype>

#include "common/piece.h"
#include "server/dd/ddr.h"
#include "server/dd/entry_screen.h"
#include "server/dd/index_match.h"
#include "server/dd/listing.h"
#include "server/dd/procedure.h"
#include "server/dd/read_cache.h"
#include "server/dd/upper.h"

namespace zepa::dd {
namespace {

struct Flags {
  bool numeric = false, multiple = false, only_exact = false, quick = false, exact = false;
};

Flags FinderFlags(std::string_view text) {
  Flags f;
  for (char c : text) {
    switch (c) {
      case 'A':
        f.numeric = true;
        break;
      case 'M':
        f.multiple = true;
        break;
      case 'O':
        f.only_exact = true;
        break;
      case 'Q':
        f.quick = true;
        break;
      case 'X':
        f.exact = true;
        break;
      default:
        throw Refusal(errors::BadParameter("flags", text));
    }
  }
  return f;
}

// The indexes to search: those "XREF" names ("B^C"), or "B" (every lookup index with "M").
std::vector<const CrossRef*> SearchIndexes(const FileDef& file, std::string_view names,
                                           bool multiple) {
  std::vector<const CrossRef*> out;
  auto add = [&](const CrossRef* x, std::string_view name) {
    if (!x || x->kind != XrefKind::Regular || x->fields.size() != 1)
      throw Refusal(errors::NoSuchIndex(file.number, name));
    if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  };
  if (!names.empty()) {
    for (const std::string& name : Pieces(names, "^")) add(file.FindXref(name), name);
  } else if (file.FindXref("B")) {
    add(file.FindXref("B"), "B");
  }
  if (multiple)
    for (const CrossRef& x : file.xrefs)
      if (x.lookup && x.kind == XrefKind::Regular && x.fields.size() == 1) add(&x, x.name);
  if (out.empty()) throw Refusal(errors::NoSuchIndex(file.number, names));
  return out;
}

struct Search {
  const DdContext& ctx;
  store::GlobalReader& globals;
  const FileLocation& location;
  std::vector<const CrossRef*> indexes;
  EntryScreen& screen;
  Flags flags;
  size_t limit;  // stop once this many are found (0: no limit)
};

// The matching entries that the screen lets through, each once, equal matches of every
// index before the others when only those are wanted.
std::vector<FoundEntry> Find(const Search& s, const std::string& value) {
  std::string today = InternalDate(s.ctx.Today());
  ValueContext values{*s.ctx.dd, s.globals, s.ctx.Today()};
  std::vector<FoundEntry> found;
  auto seen = [&](const std::string& ien) {
    return std::any_of(found.begin(), found.end(), [&](auto& f) { return f.ien == ien; });
  };
  auto full = [&] { return s.limit && found.size() >= s.limit; };
  auto consider = [&](const std::string& index_value, const std::string& ien) {
    if (seen(ien)) return;
    RecordView record(*s.ctx.dd, s.globals, s.location, ien, s.ctx.Today());
    if (record.Exists() &&
        s.screen.Passes(s.globals, s.location.root, ien, today, s.ctx.caller.duz))
      found.push_back({ien, index_value});
  };
  if (s.flags.numeric && IsEntryNumber(value)) consider(value, value);
  for (bool equal : {true, false}) {
    if (!equal && (s.flags.exact || (s.flags.only_exact && !found.empty()))) break;
    for (const CrossRef* x : s.indexes) {
      const Field& field = *s.location.file->FindField(x->fields.front());
      IndexScan scan(s.globals, s.location.root.Child(x->name), false);
      Matching m = equal ? ExactMatching(values, field, value, s.flags.quick)
                         : PartialMatching(values, field, value, s.flags.quick);
      WalkMatching(scan, m, std::nullopt, [&](const std::string& v) {
        scan.Entries(v, std::nullopt, [&](const std::string& ien) {
          consider(v, ien);
          return !full();
        });
        return !full();
      });
      if (full()) return found;
    }
  }
  return found;
}

std::vector<FoundEntry> FindWithCapitals(const Search& s, const std::string& value) {
  std::vector<FoundEntry> found = Find(s, value);
  std::string upper = Upper(value);
  if (found.empty() && upper != value) found = Find(s, upper);
  return found;
}

struct Prepared {
  Request request;
  const FileDef* file;
  FileLocation location;
  Flags flags;
  std::vector<const CrossRef*> indexes;
  std::string value;
};

Prepared Prepare(const DdContext& ctx, store::GlobalReader& globals, const wire::Param& list) {
  Request request(list);
  const FileDef& file = RequestedFile(ctx, request);
  FileLocation location = ListedLocation(ctx, globals, file, request.Value("IENS"));
  Flags flags = FinderFlags(request.Value("FLAGS"));
  std::string value = request.Value("VALUE");
  if (value.empty()) throw Refusal(errors::BadParameter("lookup value", value));
  auto indexes = SearchIndexes(file, request.Value("XREF"), flags.multiple);
  return {std::move(request), &file,           std::move(location), flags,
          std::move(indexes), std::move(value)};
}

}  // namespace

Lines Finder(DdContext& ctx, const wire::Param& list) {
  return Answer([&] {
    store::Globals stored(ctx.connection);
    ReadCache globals(stored);
    Prepared p = Prepare(ctx, globals, list);
    size_t max = RequestedMax(p.request.Value("MAX"));
    EntryScreen screen(p.request.Value("SCREEN"), ctx);

    Listing listing = RequestedListing(*p.file, p.request);

    Search search{ctx, globals, p.location, p.indexes, screen, p.flags, max ? max + 1 : 0};
    listing.entries = FindWithCapitals(search, p.value);
    if (max && listing.entries.size() > max) {
      listing.entries.resize(max);
      listing.more = listing.entries.back();
    }
    std::vector<RecordView> records;
    for (const FoundEntry& e : listing.entries)
      records.emplace_back(*ctx.dd, globals, p.location, e.ien, ctx.Today());
    Lines out;
    AppendUnpacked(out, listing, records);
    return out;
  });
}

Lines FindOne(DdContext& ctx, const wire::Param& list) {
  Lines out = Answer([&] {
    store::Globals stored(ctx.connection);
    ReadCache globals(stored);
    Prepared p = Prepare(ctx, globals, list);
    EntryScreen screen(p.request.Value("SCREEN"), ctx);
    // One entry is wanted, so equal matches stand on their own.
    p.flags.only_exact = true;
    Search search{ctx, globals, p.location, p.indexes, screen, p.flags, 2};
    std::vector<FoundEntry> found = FindWithCapitals(search, p.value);
    if (found.size() > 1) throw Refusal(errors::Ambiguous(p.file->number, p.value));
    return Lines{found.empty() ? "0" : found.front().ien};
  });
  // A refusal answers an empty entry number before its errors, never one that looks found.
  if (!out.empty() && out.front() == "[BEGIN_diERRORS]") out.insert(out.begin(), "");
  return out;
}

}  // namespace zepa::dd
