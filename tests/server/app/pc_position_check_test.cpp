// "SC CHECK FOR PC POS": whether a patient may take the primary-care role in a position on a
// date, against the patient's other primary-care position assignments and when they end.
#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

// Fixture: ADAMS [1] holds RED PHYSICIAN [1] with the primary-care role from 01/04/2021, her
// position assignment [1]; RED RESIDENT [3] may give primary care.
TEST(PrimaryCarePositionCheck, AnEarlierRoleThatEndedLetsTheNewOneBegin) {
  ServerProcess server;
  AppSession clerk(server, "ZEPA,CLERK");
  AppSession admin(server, "ZEPA,ADMIN");
  ASSERT_EQ(Piece(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.43,1,0)")}), "^", 2), "1");
  auto check = [&](const std::string& date) {
    return clerk.First("SC CHECK FOR PC POS",
                       {Named({{"DFN", "1"}, {"POSITION", "3"}, {"DATE", date}})});
  };
  const std::string held = "0^The patient already has a primary care position.";
  EXPECT_EQ(check("3250101"), held);
  // Her RED PHYSICIAN role ends on 01/01/2025.
  wire::Param end{wire::Kind::List, "", {{"1", "404.43^.04^1,^3250101"}}};
  ASSERT_EQ(admin.Lines("DDR FILER", {Literal("EDIT"), end, Literal("")}).at(0), "[Data]");
  const struct {
    const char* date;
    std::string answer;
  } rows[] = {{"3241231", held}, {"3250101", "1"}, {"3250102", "1"}};
  for (const auto& row : rows) EXPECT_EQ(check(row.date), row.answer) << row.date;
}

}  // namespace
}  // namespace zepa::test
