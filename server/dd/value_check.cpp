/*
 * Checks a value against its field's type and gives its internal and external forms, or the reason
 * for refusing it. CheckInput takes what a user typed and CheckInternal a value already in
 * internal form; both go through Check, which hands over to one function per kind of field. Typed
 * pointers are looked up by name in the B index of the file pointed to, with the same walk that
 * EntriesNamed and EntriesBeginning offer to other callers.
 */
#include "server/dd/value_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "server/dd/iens.h"
#include "server/dd/index_scan.h"
#include "server/dd/record_view.h"
#include "server/dd/upper.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

CheckedValue Refuse(std::string why) {
  return {.internal = {}, .external = {}, .problem = why};
}

CheckedValue CheckText(const Field& f, std::string_view v) {
  // "^" parts the pieces of a stored node, so a value holding one would spill into the next field.
  if (HasControlCharacter(v) || v.find('^') != std::string_view::npos)
    return Refuse("The value may not hold \"^\" or control characters.");
  // The length is counted in bytes, and a limit of 0 means none. With limits 3 and 30, "AB" is
  // refused.
  int n = static_cast<int>(v.size());
  if ((f.min_length && n < f.min_length) || (f.max_length && n > f.max_length))
    return Refuse("Answer must be " + std::to_string(f.min_length) + "-" +
                  std::to_string(f.max_length) + " characters in length.");
  if (f.name_rules) {
    // front() needs a value that is not empty. Callers must deal with an empty one first, as
    // Validator does by taking it as a deletion.
    if (!std::isalnum(static_cast<unsigned char>(v.front())))
      return Refuse("The value must begin with a letter or a digit.");
    // Digits, points and spaces alone are refused, so "12 34" fails as well as "12.5".
    if (v.find_first_not_of("0123456789. ") == std::string_view::npos)
      return Refuse("The value may not be a number.");
  }
  return {.internal = std::string(v), .external = std::string(v), .problem = {}};
}

std::string Limit(double x) {
  return store::FormatNumber(static_cast<long double>(x));
}

// A sign, digits and at most one decimal point, with at least one digit.
bool IsPlainNumber(std::string_view v) {
  // Takes "+5", ".5" and "5." but not "." or "1e5". Counting the digits is what rules out a bare
  // sign or point.
  size_t i = 0, digits = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
  for (; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) ++digits;
  if (i < v.size() && v[i] == '.')
    for (++i; i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i) ++digits;
  return digits > 0 && i == v.size() && v.size() <= 20;
}

CheckedValue CheckNumber(const Field& f, std::string_view v) {
  if (!IsPlainNumber(v)) return Refuse("The value must be a number.");
  std::string canonic = store::CanonicNumber(v);
  // Decimals are counted in the canonic form, where trailing zeros are gone: "1.50" becomes "1.5"
  // and counts as one decimal.
  size_t cdot = canonic.find('.');
  int decimals = cdot == std::string::npos ? 0 : static_cast<int>(canonic.size() - cdot - 1);
  long double x = store::NumericValue(canonic);
  std::string range =
      "Type a number between " + Limit(f.min_value) + " and " + Limit(f.max_value) +
      (f.decimals ? ", " + std::to_string(f.decimals) + " decimal digits." : ", with no decimals.");
  // Both limits are themselves allowed.
  if (x < f.min_value || x > f.max_value || decimals > f.decimals) return Refuse(range);
  return {.internal = canonic, .external = canonic, .problem = {}};
}

CheckedValue Dated(const FmDate& d) {
  return {.internal = InternalDate(d), .external = ExternalDate(d), .problem = {}};
}

// An exact internal code is tried first, and for internal values nothing else counts. Typed text
// may also match in any case, or be the beginning of just one external text: with Y for YES and N
// for NO, "ye" gives Y.
CheckedValue CheckCode(const Field& f, std::string_view v, bool internal_only) {
  for (const Code& c : f.codes)
    if (c.internal == v) return {.internal = c.internal, .external = c.external, .problem = {}};
  std::string choices;
  for (const Code& c : f.codes) choices += (choices.empty() ? "" : ", ") + c.internal;
  CheckedValue refused = Refuse("Choose one of: " + choices + ".");
  if (internal_only) return refused;
  std::string up = Upper(v);
  const Code* found = nullptr;
  int prefixed = 0;
  for (const Code& c : f.codes) {
    if (Upper(c.internal) == up || c.external == up) {
      // Returns at once, while beginnings are weighed after the loop, so a full match wins
      // wherever it stands: "no" gives NO even if NOT KNOWN comes before it.
      return {.internal = c.internal, .external = c.external, .problem = {}};
    }
    if (c.external.starts_with(up)) found = &c, ++prefixed;
  }
  if (prefixed == 1)
    return {.internal = found->internal, .external = found->external, .problem = {}};
  return refused;
}

CheckedValue PointerTo(const ValueContext& ctx, const Field& f, const std::string& ien) {
  return {.internal = ien,
          .external = ctx.externals ? ExternalValue(ctx.dd, ctx.globals, f, ien, ctx.today) : "",
          .problem = {}};
}

bool EntryExists(const ValueContext& ctx, const FileDef& target, std::string_view ien) {
  if (!IsEntryNumber(ien)) return false;
  // The target must be a top-level file, as no parents are given.
  auto location = Locate(ctx.dd, target, {});
  return RecordView(ctx.dd, ctx.globals, *location, std::string(ien), ctx.today).Exists();
}

CheckedValue CheckPointer(const ValueContext& ctx, const Field& f, std::string_view v,
                          bool internal_only) {
  const FileDef& target = *ctx.dd.Find(f.points_to);
  CheckedValue none = Refuse("No entry of " + target.name + " matches.");
  // An internal pointer must be the entry number itself; no names are searched.
  if (internal_only) return EntryExists(ctx, target, v) ? PointerTo(ctx, f, std::string(v)) : none;
  // A backquote before the number, as in `12, picks the entry by number and skips the names.
  if (v.starts_with('`'))
    return EntryExists(ctx, target, v.substr(1)) ? PointerTo(ctx, f, std::string(v.substr(1)))
                                                 : none;
  // Two matches are enough to tell one entry from several, so the search stops there.
  std::vector<std::string> named = EntriesNamed(ctx, target, v, 2);
  if (named.empty() && Upper(v) != v) named = EntriesNamed(ctx, target, Upper(v), 2);
  if (named.size() > 1) return Refuse("More than one entry of " + target.name + " matches.");
  if (named.size() == 1) return PointerTo(ctx, f, named.front());
  // A plain number is tried last, so a matching name wins over an entry with that number.
  return EntryExists(ctx, target, v) ? PointerTo(ctx, f, std::string(v)) : none;
}

CheckedValue Check(const ValueContext& ctx, const Field& f, std::string_view v,
                   bool internal_only) {
  switch (f.type) {
    case FieldType::FreeText:
      return CheckText(f, v);
    case FieldType::Numeric:
      return CheckNumber(f, v);
    case FieldType::Date: {
      std::optional<FmDate> d =
          internal_only ? ParseInternalDate(v) : ParseDateInput(v, f.with_time, ctx.today);
      // ParseInternalDate is not told whether the field takes a time, so an internal value with
      // one has to be turned away here.
      if (d && d->has_time && !f.with_time) d.reset();
      if (!d)
        return Refuse(f.with_time ? "The value must be a date, with a time if wanted."
                                  : "The value must be a date without a time.");
      // Both forms are written anew from the parsed date, so the way it was typed does not reach
      // the store.
      return Dated(*d);
    }
    case FieldType::SetOfCodes:
      return CheckCode(f, v, internal_only);
    case FieldType::Pointer:
      return CheckPointer(ctx, f, v, internal_only);
    case FieldType::WordProcessing:
      return Refuse("Word-processing text is filed as lines, not as one value.");
    default:
      // Computed fields and multiples end up here and get their reason from WhyNotEditable.
      return Refuse(WhyNotEditable(f));
  }
}

}  // namespace

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

// An empty reason means the field may be edited. Word-processing fields pass here too; it is Check
// that refuses a single value for them.
std::string WhyNotEditable(const Field& field) {
  switch (field.type) {
    case FieldType::Computed:
      return "its value is computed";
    case FieldType::Multiple:
      return "it holds a subfile";
    default:
      return "";
  }
}

CheckedValue CheckInput(const ValueContext& context, const Field& field, std::string_view input) {
  return Check(context, field, input, false);
}

CheckedValue CheckInternal(const ValueContext& context, const Field& field,
                           std::string_view internal) {
  return Check(context, field, internal, true);
}

namespace {

// Walks the entries that the B index of `file` holds under `name`, or with `prefixed` under
// every value beginning with it, until `take` returns false.
void WalkNames(const ValueContext& context, const FileDef& file, std::string_view name,
               bool prefixed, const Visit& take) {
  auto location = Locate(context.dd, file, {});
  // An empty name stops here, since as a prefix it would match every value in the index.
  if (!file.FindXref("B") || !location || name.empty()) return;
  IndexScan scan(context.globals, location->root.Child("B"), false);
  if (!prefixed) return scan.Entries(std::string(name), std::nullopt, take);
  bool going = true;
  scan.Prefixed(name, std::nullopt, [&](const std::string& value) {
    // The result of take is kept in going so that it ends the outer walk too. Otherwise the scan
    // would move on to the next value after the caller had asked to stop.
    scan.Entries(value, std::nullopt, [&](const std::string& ien) { return going = take(ien); });
    return going;
  });
}

}  // namespace

std::vector<std::string> EntriesNamed(const ValueContext& context, const FileDef& file,
                                      std::string_view name, size_t limit) {
  std::vector<std::string> found;
  auto collect = [&](const std::string& ien) {
    found.push_back(ien);
    // The size is tested after adding, so a limit of 2 stops the walk at the second entry.
    return found.size() < limit;
  };
  WalkNames(context, file, name, false, collect);
  // Longer names are searched just when none matches in full, so "SMITH" is not made ambiguous by
  // "SMITHSON".
  if (found.empty()) WalkNames(context, file, name, true, collect);
  return found;
}

std::vector<std::string> EntriesBeginning(const ValueContext& context, const FileDef& file,
                                          std::string_view prefix) {
  std::vector<std::string> found;
  // Names equal to the prefix are included. There is no limit, so a short prefix can bring back a
  // large part of the file.
  WalkNames(context, file, prefix, true, [&](const std::string& ien) {
    found.push_back(ien);
    return true;
  });
  return found;
}

}  // namespace zepa::dd
