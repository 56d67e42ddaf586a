/*
 * Translates typed text into what an index stores, then walks it. ExactMatching yields a list of
 * values; PartialMatching yields a prefix where stored text resembles what is typed, and a list
 * for pointers, codes and dates, whose stored form differs. WalkMatching picks the scan that suits
 * the result.
 */
#include "server/dd/index_match.h"

#include "server/dd/iens.h"
#include "server/dd/record_view.h"
#include "server/dd/upper.h"
#include "server/store/mnumber.h"

namespace zepa::dd {
namespace {

// The stored text a typed number stands for.
std::string AsStored(const Field& field, std::string_view typed) {
  // Numbers are made canonic so that "007.50" finds the stored "7.5". At least one digit is
  // required, so a lone "-" or "." stays plain text.
  if (field.type == FieldType::Numeric &&
      typed.find_first_not_of("+-.0123456789") == std::string_view::npos &&
      typed.find_first_of("0123456789") != std::string_view::npos && typed.size() <= 20)
    return store::CanonicNumber(typed);
  return std::string(typed);
}

}  // namespace

Matching ExactMatching(const ValueContext& ctx, const Field& field, std::string_view typed,
                       bool quick) {
  Matching m;
  if (typed.empty()) return m;
  if (quick) return {.values = {std::string(typed)}, .prefix = {}};
  switch (field.type) {
    case FieldType::Pointer: {
      // A typed number may be an entry number and also a name in the "B" index, so both are
      // collected. IndexScan::Listed later removes duplicates and values the index lacks.
      if (IsEntryNumber(typed)) m.values.emplace_back(typed);
      const FileDef& target = *ctx.dd.Find(field.points_to);
      IndexScan names(ctx.globals, TopLevelRoot(ctx.dd, target.number).Child("B"), false);
      if (target.FindXref("B"))
        names.Entries(std::string(typed), std::nullopt, [&](const std::string& ien) {
          m.values.push_back(ien);
          return true;
        });
      return m;
    }
    case FieldType::SetOfCodes:
      // Internal codes must match in the typed case; the external text is compared with the
      // upper-cased input.
      for (const Code& c : field.codes)
        if (c.internal == typed || c.external == Upper(typed)) m.values.push_back(c.internal);
      return m;
    case FieldType::Date:
      // Text that does not read as a date leaves the list empty, which matches nothing.
      if (auto d = ParseDateInput(typed, field.with_time, ctx.today))
        m.values.push_back(InternalDate(*d));
      return m;
    default:
      m.values.push_back(AsStored(field, typed));
      return m;
  }
}

Matching PartialMatching(const ValueContext& ctx, const Field& field, std::string_view typed,
                         bool quick) {
  // An empty prefix makes IndexScan::Prefixed walk every value, so a listing without a typed part
  // is complete.
  if (quick || typed.empty()) return {.values = {}, .prefix = std::string(typed)};
  switch (field.type) {
    case FieldType::Pointer: {
      Matching m;
      if (IsEntryNumber(typed)) m.values.emplace_back(typed);
      for (std::string& ien : EntriesBeginning(ctx, *ctx.dd.Find(field.points_to), typed))
        m.values.push_back(std::move(ien));
      return m;
    }
    case FieldType::SetOfCodes: {
      Matching m;
      std::string up = Upper(typed);
      for (const Code& c : field.codes)
        if (c.internal.starts_with(typed) || c.external.starts_with(up))
          m.values.push_back(c.internal);
      return m;
    }
    case FieldType::Date:
      return ExactMatching(ctx, field, typed, false);
    default:
      return {.values = {}, .prefix = std::string(typed)};
  }
}

void WalkMatching(const IndexScan& scan, const Matching& matching,
                  const std::optional<std::string>& from, const Visit& visit) {
  // A prefix takes precedence over the list; with neither, nothing is visited.
  if (matching.prefix)
    scan.Prefixed(*matching.prefix, from, visit);
  else
    scan.Listed(matching.values, from, visit);
}

}  // namespace zepa::dd
