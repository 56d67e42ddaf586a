#include "tests/server/mexpr/fixture.h"

namespace zepa::mexpr {

namespace {

void Put(store::Globals& g, const char* ref, const char* value) {
  g.Set(store::ParseGlobalRef(ref), value);
}

bool OneOf(const std::string& y, std::initializer_list<const char*> list) {
  for (const char* s : list)
    if (y == s) return true;
  return false;
}

}  // namespace

MexprTest::MexprTest() {
  store::Globals& g = globals_;
  // Teams (404.51) with their status history (404.58): .01 team ^ date ^ status.
  Put(g, "^SCTM(404.51,12,0)", "RED TEAM^^^^1");
  Put(g, "^SCTM(404.51,13,0)", "BLUE TEAM");
  Put(g, "^SCTM(404.51,123,0)", "GREEN TEAM");
  Put(g, "^SCTM(404.58,5,0)", "12^3240101^1");
  Put(g, "^SCTM(404.58,6,0)", "13^3240101^0");
  Put(g, "^SCTM(404.58,7,0)", "123^3240101^1");
  // Positions (404.57): name ^ team ^ ^ primary care.
  Put(g, "^SCTM(404.57,30,0)", "DOCTOR^12^^1");
  Put(g, "^SCTM(404.57,31,0)", "NURSE^13");
  Put(g, "^SCTM(404.57,32,0)", "CLERK^12");
  // Status reasons (403.44).
  Put(g, "^SD(403.44,1,0)", "NEW TEAM");
  Put(g, "^SD(403.44,2,0)", "POSITION DEFINITION");
  // Clinics (44, root ^SC): name ^ ^ type.
  Put(g, "^SC(1,0)", "PRIMARY CLINIC^^C");
  Put(g, "^SC(2,0)", "WARD CLINIC^^W");
  Put(g, "^SC(3,0)", "CARDIO^^CX");
  // With no 0 node, a screen that reads "^(0)" fails with an error on this entry, which Passing
  // lists as "!4".
  Put(g, "^SC(4,\"SL\")", "entry without a 0 node");
  // Stop codes (40.7): name ^ code ^ inactivation date.
  Put(g, "^DIC(40.7,1,0)", "PRIMARY CARE^323^");
  Put(g, "^DIC(40.7,2,0)", "RETIRED^999^3200101");
  // The inactivation date lies after kToday (3241221), so this code is still in use, unlike entry
  // 2, whose date has passed.
  Put(g, "^DIC(40.7,3,0)", "RETIRING^998^3991231");
  Put(g, "^DIC(40.7,4,1)", "no 0 node");
  // Devices (3.5, ^%ZIS(1)) and terminal types (^%ZIS(2)).
  Put(g, "^%ZIS(1,1,0)", "LASER");
  Put(g, "^%ZIS(1,1,1)", "ROOM 1");
  Put(g, "^%ZIS(1,1,\"SUBTYPE\")", "10");
  // Devices 2 to 5 each lack a node that device 1 has: 2, 3 and 4 have no 0 node, 4 has no node 1
  // either, and 5 has no SUBTYPE. Screens that read them with and without $G thus behave
  // differently.
  Put(g, "^%ZIS(1,2,1)", "SLAVE PRINTER");
  Put(g, "^%ZIS(1,2,\"SUBTYPE\")", "10");
  Put(g, "^%ZIS(1,3,1)", "DESK");
  Put(g, "^%ZIS(1,3,\"SUBTYPE\")", "11");
  Put(g, "^%ZIS(1,4,\"SUBTYPE\")", "12");
  Put(g, "^%ZIS(1,5,0)", "NO SUBTYPE");
  Put(g, "^%ZIS(2,10,0)", "P-HPLASER");
  Put(g, "^%ZIS(2,11,0)", "C-VT100");
  Put(g, "^%ZIS(2,12,0)", "PK-LASER");
  // Query templates (404.95): name ^ owner ^ access (2 public).
  Put(g, "^SCRP(404.95,1,0)", "MINE^7^1");
  Put(g, "^SCRP(404.95,2,0)", "SHARED^8^2");
  Put(g, "^SCRP(404.95,3,0)", "THEIRS^8^1");
  // Clinic enrollments of a patient (2.001): clinic ^ discharge date.
  Put(g, "^DPT(5,\"DE\",1,0)", "1^");
  Put(g, "^DPT(5,\"DE\",2,0)", "2^3240601");

  auto add = [&](std::string_view name, size_t min, size_t max, auto body) {
    functions_.Add(std::string(name), min, max,
                   [this, body](CallContext& ctx, const Arguments& args) {
                     ++calls_;
                     return body(ctx, args) ? "1" : "0";
                   });
  };
  add(app::kActiveByHistory, 2, 2, [](CallContext& ctx, const Arguments& a) {
    EXPECT_EQ(a[0], "404.58");
    return OneOf(*a[1], {"12", "123"}) && ctx.environment.dt == kToday;
  });
  add(app::kActivePosition, 1, 1, [](CallContext&, const Arguments& a) {
    return OneOf(*a[0], {"30", "31"});
  });
  // The entry is not an argument here; it has to come from Y in the environment, so this also
  // shows that Y follows the entry being screened.
  add(app::kReasonForUse, 1, 1, [](CallContext& ctx, const Arguments& a) {
    return (*a[0] == "ZM1" && ctx.environment.y == "1") ||
           (*a[0] == "ZM3" && ctx.environment.y == "2");
  });
  add(app::kPreceptorCandidate, 3, 3, [](CallContext&, const Arguments& a) {
    EXPECT_EQ(a[2], kToday);
    return *a[0] != *a[1];
  });
  add(app::kPreceptorLinkValid, 2, 2, [](CallContext&, const Arguments& a) {
    EXPECT_EQ(a[1], kToday);
    return true;
  });
  add(app::kStaffAssignable, 1, 1, [](CallContext&, const Arguments& a) { return *a[0] != "32"; });
  add(app::kPatientAssignable, 1, 1, [](CallContext&, const Arguments&) { return true; });
  add(app::kTeamAcceptsPatient, 4, 4, [this](CallContext&, const Arguments& a) {
    EXPECT_EQ(a[0], "5");
    // Arguments are optional values, so one left out, as in "(5,Y,,1)", arrives as nullopt. The
    // member starts as "unset", which tells an omitted argument from a function that was never
    // called.
    omitted_date_ = a[2];
    return *a[3] == "0" || OneOf(*a[1], {"12", "123"});
  });
}

std::vector<std::string> MexprTest::Passing(const char* screen, const char* root) {
  Screen parsed = Screen::Parse(screen, functions_);
  store::GlobalRef file = Root(root);
  std::vector<std::string> out;
  // An empty last subscript makes the first Order call return the first entry, and an empty result
  // marks the end of the file.
  store::GlobalRef cursor = file.Child("");
  for (;;) {
    cursor.subscripts.back() = globals_.Order(cursor, 1);
    const std::string& ien = cursor.subscripts.back();
    if (ien.empty()) return out;
    try {
      // The environment is built anew for each entry, so Y and the naked indicator never carry
      // over from the one before.
      if (parsed.Passes(globals_, Environment::ForEntry(file, ien, kToday, kUser)))
        out.push_back(ien);
    } catch (const EvalError&) {
      // An entry that fails is marked and the walk goes on, so one broken entry does not hide the
      // result of the others.
      out.push_back("!" + ien);
    }
  }
}

std::string MexprTest::Eval(const char* text, const Environment& env) {
  return Expression::Parse(text, functions_).Evaluate(globals_, env);
}

}  // namespace zepa::mexpr
