/*
 * Finds people by walking the name index: the outer callback gets each name with the wanted
 * prefix, the inner one each person under it, who is then checked against the class and the screen
 * and turned into a line. Both callbacks return true to go on and false to stop the walk. A
 * refused screen gives an error answer instead of the lines, even when some were already
 * collected.
 */
#include "server/rpc/staff_lookup.h"

#include <cctype>
#include <optional>

#include "common/dd_numbers.h"
#include "common/piece.h"
#include "server/auth/global_user_store.h"
#include "server/dd/entry_screen.h"
#include "server/dd/index_scan.h"

namespace zepa::rpc {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// With a class wanted, gives it back if the person has it, otherwise ""; with none wanted, the
// first class listed, or "" for a person without one.
std::string ClassOf(AppCall& call, const std::string& duz, const std::string& wanted) {
  store::GlobalRef classes = auth::PersonEntry(std::stoll(duz)).Child("USC");
  if (!wanted.empty()) return call.globals().Data(classes.Child(wanted)) ? wanted : "";
  return call.globals().Order(classes.Child(""), 1);
}

}  // namespace

std::vector<std::string> StaffLookup(AppCall& call, const StaffQuery& query) {
  std::optional<dd::EntryScreen> screen;
  try {
    screen.emplace(query.screen, call.dd());
  } catch (const dd::Refusal& r) {
    return {"[Errors]", r.what()};
  }
  store::GlobalRef root = dd::TopLevelRoot(*call.dd().dd, auth::kPersonFile);
  std::vector<std::string> out = {"[Data]"};
  std::string problem;
  dd::IndexScan index(call.globals(), root.Child("B"), false);
  index.Prefixed(Upper(query.value), std::nullopt, [&](const std::string& name) {
    index.Entries(name, std::nullopt, [&](const std::string& duz) {
      std::string user_class = ClassOf(call, duz, query.user_class);
      if (!query.user_class.empty() && user_class.empty()) return true;
      try {
        if (!screen->Passes(call.globals(), root, duz, call.Today(),
                            std::to_string(call.user().duz)))
          return true;
      } catch (const dd::Refusal& r) {
        // Kept for after the walk; the outer callback stops on it too.
        problem = r.what();
        return false;
      }
      dd::RecordView p = call.Record(auth::kPersonFile, duz);
      dd::RecordView uc = call.Record(dd_numbers::user_class::kFile, user_class);
      std::string service;
      if (!p.Internal(dd_numbers::new_person::kServiceSection).empty())
        service = p.External(*p.file().FindField(dd_numbers::new_person::kServiceSection));
      out.push_back(Join({duz, p.Internal(dd_numbers::new_person::kInitial), user_class,
                          user_class.empty() ? "" : uc.Internal(dd_numbers::user_class::kName),
                          p.Internal(dd_numbers::new_person::kOfficePhone),
                          p.Internal(dd_numbers::new_person::kName), service,
                          p.Internal(dd_numbers::new_person::kTitle)},
                         "^"));
      // `out` also holds the "[Data]" line: the 199th person makes 200 lines and the walk goes on,
      // the 200th makes 201 and ends it.
      return out.size() <= kStaffLimit;
    });
    return problem.empty() && out.size() <= kStaffLimit;
  });
  if (!problem.empty()) return {"[Errors]", problem};
  return out;
}

}  // namespace zepa::rpc
