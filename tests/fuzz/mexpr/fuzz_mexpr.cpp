// Parses and evaluates arbitrary text as a screen and as an expression against a tiny store.
// Refusals and evaluation errors are fine; anything else that escapes, a crash, a hang or any
// change to the store is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/mexpr/screen.h"
#include "server/store/globals.h"
#include "tests/server/store/temp_dir.h"

using namespace zepa;

namespace {

// Screens the client sends; an input may start from one of them so the fuzzer reaches deep
// paths without a corpus.
const char* const kSeeds[] = {
    "IF $P(^(0),U,2)=12,+$$ACTTP^SCMCTPU(Y)=1",
    "IF $$OKACPTTM^SCMCTMU2(5,Y,,1)",
    "IF +$P($G(^(0)),U,3)=0!(+$P($G(^(0)),U,3)>DT)",
    ("IF $P($G(^(1)),U)'[\"SLAVE\" N SCX S SCX=$P($G(^%ZIS(2,+$G(^(\"SUBTYPE\")),0)),U) "
     "IF ($E(SCX,1,2)=\"P-\")!($E(SCX,1,3)=\"PK-\")"),
    "$O(^SCTM(404.57,\"\"),-1)_$D(^(30))_$L($G(^SCTM(404.57,30,0)),U)",
};

struct World {
  testing::TempDir dir;
  store::Database db{dir.File("fuzz.db")};
  store::Database::Lease lease = db.Acquire();
  store::Globals globals{*lease};
  mexpr::FunctionRegistry functions;
  int64_t changes;

  World() {
    for (const char* ref : {"^SCTM(404.57,30,0)", "^SCTM(404.57,31,0)", "^SCTM(404.57,30,1)",
                            "^%ZIS(1,30,1)", "^%ZIS(1,30,\"SUBTYPE\")", "^%ZIS(2,10,0)"})
      globals.Set(store::ParseGlobalRef(ref), std::string(ref) + "^12^P-^10");
    auto echo = [](mexpr::CallContext& ctx, const mexpr::Arguments& args) {
      ctx.budget.Charge(1);
      return args.empty() || !args[0] ? std::string() : *args[0];
    };
    functions.Add("ACTTP^SCMCTPU", 1, 1, echo);
    functions.Add("OKACPTTM^SCMCTMU2", 4, 4, echo);
    changes = lease->TotalChanges();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] < std::size(kSeeds)) text = kSeeds[data[0]] + text.substr(1);
  mexpr::Environment env =
      mexpr::Environment::ForEntry(store::ParseGlobalRoot("^SCTM(404.57,"), "30", "3241221", "7");
  try {
    mexpr::Screen::Parse(text, world.functions).Passes(world.globals, env);
  } catch (const mexpr::Error&) {
  }
  try {
    mexpr::Expression::Parse(text, world.functions).Evaluate(world.globals, env);
  } catch (const mexpr::Error&) {
  }
  if (world.lease->TotalChanges() != world.changes) std::abort();
  return 0;
}
