// What one call may spend on the screens it sends: one budget of steps, bytes read and time for
// all its entries, reads only inside the served files, and a read cache of bounded size.
#include <gtest/gtest.h>

#include <memory>

#include "dd_fixture.h"
#include "server/dd/read_cache.h"

namespace zepa::dd::test {
namespace {

class CallLimitsTest : public DdTest {
 protected:
  void SetUp() override { Seed(); }

  // The error text of a lister call with `screen` over the positions, or "" when it lists.
  std::string ListerProblem(const std::string& screen) {
    Lines out = Lister({{Q("FILE"), "404.57"}, {Q("XREF"), "#"}, {Q("SCREEN"), screen}});
    if (out.empty() || out.front() != "[BEGIN_diERRORS]" || out.size() < 2) return "";
    return out[out.size() - 2];
  }
};

TEST_F(CallLimitsTest, AllTheEntriesOfACallSpendFromOneBudget) {
  const std::string screen = "IF $P(^(0),U,2)=1";
  // Each position alone is well within the budget; the three together are not.
  auto seconds = std::make_shared<int>(0);
  struct Case {
    mexpr::Limits limits;
    const char* message;
  } cases[] = {
      {{.steps = 25}, "too many steps"},
      {{.bytes = 40}, "read too much data"},
      {{.time = std::chrono::seconds(2),
        .clock =
            [seconds] {
              return std::chrono::steady_clock::time_point(std::chrono::seconds((*seconds)++));
            }},
       "took too long"},
  };
  ASSERT_EQ(ListerProblem(screen), "");
  for (Case& c : cases) {
    ctx().limits = c.limits;
    std::string problem = ListerProblem(screen);
    EXPECT_NE(problem.find("The screen could not be evaluated: "), std::string::npos) << c.message;
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
  }
}

TEST_F(CallLimitsTest, ScreensReadOnlyTheServedFiles) {
  globals().Set(store::ParseGlobalRef("^XTMP(1,0)"), "1^2^3^4^5^east");
  for (const char* screen : {"I $P(^XTMP(1,0),U,6)[\"east\"", "I $D(^XTMP(1))",
                             "I $O(^XTMP(\"\"))]\"\"", "I $D(^(0)),$G(^XTMP(1,0))]\"\""}) {
    std::string problem = ListerProblem(screen);
    EXPECT_NE(problem.find("^XTMP"), std::string::npos) << screen << ": " << problem;
    EXPECT_NE(problem.find("outside the files of this server"), std::string::npos) << problem;
  }
  // Other files' entries are readable: a screen may look at the team of a position.
  EXPECT_EQ(ListerProblem("IF $P(^SCTM(404.51,$P(^(0),U,2),0),U,1)[\"ALPHA\""), "");
}

TEST_F(CallLimitsTest, TheReadCacheHoldsABoundedAmount) {
  for (int i = 1; i <= 40; ++i)
    globals().Set(store::ParseGlobalRef("^SCTM(404.57," + std::to_string(100 + i) + ",9)"),
                  std::string(50, 'v'));
  ReadCache cache(globals(), 500);
  for (int round = 0; round < 2; ++round)
    for (int i = 1; i <= 40; ++i) {
      auto ref = store::ParseGlobalRef("^SCTM(404.57," + std::to_string(100 + i) + ",9)");
      EXPECT_EQ(cache.Get(ref), std::string(50, 'v'));
      EXPECT_EQ(cache.Data(ref), 1);
      EXPECT_LE(cache.held(), 500u);
    }
  EXPECT_GT(cache.held(), 0u);
}

}  // namespace
}  // namespace zepa::dd::test
