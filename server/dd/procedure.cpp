/*
 * Turns the text parameters of a request into checked objects: a file, the place of its entries,
 * an existing record, a list of fields or a maximum. Each step throws Refusal at the first thing
 * it cannot accept, so a procedure body can use the results without testing them again. Answer
 * runs such a body and is where those refusals become output lines.
 */
#include "server/dd/procedure.h"

#include "server/dd/private_entries.h"

#include <algorithm>

#include "common/piece.h"
#include "server/dd/sections.h"
#include "server/store/database.h"
#include "server/store/mnumber.h"

namespace zepa::dd {

const FileDef& RequestedFile(const DdContext& ctx, const Request& request) {
  std::string number = request.Value("FILE");
  if (number.empty()) throw Refusal(errors::BadParameter("file", number));
  const FileDef* file = ctx.dd->Find(number);
  if (!file) throw Refusal(errors::NoSuchFile(number));
  return *file;
}

FileLocation ListedLocation(const DdContext& ctx, store::GlobalReader& globals, const FileDef& file,
                            std::string_view parent_iens) {
  // Both accepted forms come down to one: ",12," becomes "12,", and a lone "," becomes empty,
  // meaning no parent.
  if (parent_iens.starts_with(',')) parent_iens.remove_prefix(1);
  std::vector<std::string> parents;
  if (!parent_iens.empty()) {
    auto iens = Iens::Parse(parent_iens);
    if (!iens || iens->HasPlaceholder()) throw Refusal(errors::BadParameter("IENS", parent_iens));
    parents = iens->parts;
  }
  auto location = Locate(*ctx.dd, file, parents);
  if (!location) throw Refusal(errors::BadParameter("IENS", parent_iens));
  if (const FileDef* parent = ctx.dd->ParentOf(file)) {
    // The parts run from the innermost entry outwards: for "12,5," the owner is entry 12 and
    // `above` holds 5, the entry that 12 lies under.
    std::vector<std::string> above(parents.begin() + 1, parents.end());
    RecordView owner(*ctx.dd, globals, *Locate(*ctx.dd, *parent, above), parents.front(),
                     ctx.Today());
    if (!owner.Exists()) throw Refusal(errors::NoSuchEntry(parent->number, owner.Iens()));
  }
  return *location;
}

RecordView ExistingRecord(const DdContext& ctx, store::GlobalReader& globals, const FileDef& file,
                          std::string_view iens_text) {
  auto iens = Iens::Parse(iens_text);
  if (!iens || iens->HasPlaceholder()) throw Refusal(errors::BadParameter("IENS", iens_text));
  std::vector<std::string> parents(iens->parts.begin() + 1, iens->parts.end());
  auto location = Locate(*ctx.dd, file, parents);
  if (!location) throw Refusal(errors::BadParameter("IENS", iens_text));
  RecordView record(*ctx.dd, globals, *location, iens->parts.front(), ctx.Today());
  // A hidden entry gets the same error as a missing one, so the answer does not reveal that it
  // exists.
  if (!record.Exists() || HiddenFrom(record, ctx.caller.duz))
    throw Refusal(errors::NoSuchEntry(file.number, iens->Text()));
  return record;
}

std::vector<const Field*> RequestedFields(const FileDef& file, std::string_view list,
                                          bool allow_text) {
  std::vector<const Field*> out;
  auto allowed = [&](const Field& f) {
    return f.type != FieldType::Multiple && (allow_text || f.type != FieldType::WordProcessing);
  };
  auto add = [&](const Field& f) {
    // A field asked for twice, say by number and again by "*", stays once, at its first place. The
    // pointers lead into the file's own field list.
    if (std::find(out.begin(), out.end(), &f) == out.end()) out.push_back(&f);
  };
  for (const std::string& item : Pieces(list, ";")) {
    if (item.empty() || item == "@") continue;
    if (item == "*" || item == "**") {
      std::vector<const Field*> all;
      for (const Field& f : file.fields)
        if (allowed(f)) all.push_back(&f);
      // "*" gives the fields in number order, while a range below takes them in the order the file
      // holds them.
      std::sort(all.begin(), all.end(), [](const Field* a, const Field* b) {
        return FieldNumberLess(a->number, b->number);
      });
      for (const Field* f : all) add(*f);
      continue;
    }
    size_t colon = item.find(':');
    if (colon != std::string::npos) {
      std::string low = item.substr(0, colon), high = item.substr(colon + 1);
      // Both ends belong to the range, and "3:1" adds nothing. Fields that are not allowed are
      // passed over here, but refused when named singly.
      if (!store::IsCanonicNumber(low) || !store::IsCanonicNumber(high))
        throw Refusal(errors::BadParameter("field list", item));
      for (const Field& f : file.fields)
        if (allowed(f) && !FieldNumberLess(f.number, low) && !FieldNumberLess(high, f.number))
          add(f);
      continue;
    }
    const Field* f = file.FindField(item);
    if (!f) throw Refusal(errors::NoSuchField(file.number, item));
    if (!allowed(*f)) throw Refusal(errors::BadParameter("field list", item));
    add(*f);
  }
  return out;
}

size_t RequestedMax(std::string_view max) {
  if (max.empty() || max == "*") return 0;
  // Nine characters at most keep the conversion from overflowing: even 999999999 fits in 32 bits.
  if (!IsEntryNumber(max) || max.size() > 9) throw Refusal(errors::BadParameter("maximum", max));
  return std::stoul(std::string(max));
}

// Lines the body had gathered are lost when it throws, so errors never follow half a result. Other
// exceptions, such as the logic_error of TopLevelRoot, pass through to the caller.
std::vector<std::string> Answer(const std::function<std::vector<std::string>()>& body) {
  std::vector<DdError> failures;
  try {
    return body();
  } catch (const Refusal& r) {
    failures = r.errors();
  } catch (const RequestError& e) {
    failures = {errors::BadParameter("list of parameters", e.what())};
  } catch (const store::GlobalRefError& e) {
    failures = {errors::BadParameter("value", e.what())};
  } catch (const store::StoreError& e) {
    failures = {errors::StoreFailed(e.what())};
  }
  std::vector<std::string> out;
  AppendErrors(out, failures);
  return out;
}

}  // namespace zepa::dd
