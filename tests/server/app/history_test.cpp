// The status-history checks on the fixture's histories: "1", or "0" with the reason in piece 2
// (piece 3 for the inactivation and deletion checks). The checks change nothing.
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

// One server and one clerk session serve the whole suite: they are built before the first test and
// destroyed after the last, so whatever a test filed would still be there for the next one. The
// test walks a table of calls, turns each row into a single list parameter, sends it through the
// shared session and compares the pieces of the reply with the answer in the row.
class HistoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>();
    // The session is opened on the running server, so the server has to be created first.
    s_ = std::make_unique<AppSession>(*server_, "ZEPA,CLERK");
  }
  static void TearDownTestSuite() {
    // Teardown runs in reverse: the session goes while its server still exists. As static members,
    // both would otherwise live until the process exits.
    s_.reset();
    server_.reset();
  }
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> s_;
};

// One call and its expected reply. The order of the values matters in one place: the failure
// message of an accepted case prints the third pair, so a row expecting "1" needs at least three.
struct Case {
  const char* procedure;
  // Name and value pairs, with names written without quotes. Dates are seven digits, the first
  // three being the year less 1700: 3230101 is 323 + 1700 = 2023, then 01 and 01, which the
  // replies spell 01/01/2023. 3231301 fails as a date because its month is 13.
  std::vector<std::pair<std::string, std::string>> values;
  const char* answer;  // "1", or the reason
};

// The rows probe both sides of each limit. For team 1, whose latest entry is dated 3200102, a new
// entry on that same day is accepted and one on 3191231 is refused. A changed date has to stay
// between its neighbours: entry 4 of team 3 may move to 3220101, but not before entry 3, and entry
// 3 may not move to 3221231, past entry 4 at 3220630.
TEST_F(HistoryTest, ChecksAnswerAsTheWindowsReadThem) {
  // Team histories: RED TEAM [1] active since 01/02/2020 (entry 1); GOLD TEAM [3] active from
  // 01/02/2020 (entry 3), inactive since 06/30/2022 (entry 4). Positions: RED PHYSICIAN [1]
  // (history entry 1, staff entry 1), RED VACANT [4] (history 4, no staff), GOLD COUNSELOR [6].
  const Case cases[] = {
      {"SC NEW HISTORY OK", {{"FILE", "404.58"}, {"IEN", "1"}, {"DATE", "3230101"}}, "1"},
      {"SC NEW HISTORY OK", {{"FILE", "404.58"}, {"IEN", "1"}, {"DATE", "3200102"}}, "1"},
      {"SC NEW HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"DATE", "3191231"}},
       "The date cannot be earlier than 01/02/2020, the date of the latest status entry."},
      {"SC NEW HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"DATE", "3231301"}},
       "\"3231301\" is not a valid date."},
      {"SC NEW HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "99"}, {"DATE", "3230101"}},
       "There is no team number 99."},
      // An owner not filed yet has no history to be checked against.
      {"SC NEW HISTORY OK", {{"FILE", "404.58"}, {"IEN", "+1"}, {"DATE", "3230101"}}, "1"},
      {"SC NEW HISTORY OK", {{"FILE", "404.59"}, {"IEN", "+1"}, {"DATE", "3230101"}}, "1"},
      {"SC NEW HISTORY OK",
       {{"FILE", "404.51"}, {"IEN", "1"}, {"DATE", "3230101"}},
       "File 404.51 holds no status history."},
      // A position is activated only while its team is: GOLD COUNSELOR after GOLD TEAM ended.
      {"SC NEW HISTORY OK",
       {{"FILE", "404.59"}, {"IEN", "6"}, {"DATE", "3230101"}},
       "The team is not active on 01/01/2023."},
      // A staff member is assigned only while the position is active.
      {"SC NEW HISTORY OK", {{"FILE", "404.52"}, {"IEN", "4"}, {"DATE", "3230101"}}, "1"},
      {"SC NEW HISTORY OK",
       {{"FILE", "404.52"}, {"IEN", "6"}, {"DATE", "3230101"}},
       "The position is not active on 01/01/2023."},
      {"SC CHANGE HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"HIEN", "4"}, {"DATE", "3220101"}},
       "1"},
      {"SC CHANGE HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"HIEN", "4"}, {"DATE", "3191231"}},
       "The date cannot be earlier than 01/02/2020, the date of the status entry before it."},
      {"SC CHANGE HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"HIEN", "3"}, {"DATE", "3221231"}},
       "The date cannot be later than 06/30/2022, the date of the status entry after it."},
      {"SC CHANGE HISTORY OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"HIEN", "4"}, {"DATE", "3220101"}},
       "Status entry 4 is not one of this team's."},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"STATUS", "0"}, {"DATE", "3230101"}},
       "1"},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"STATUS", "1"}, {"DATE", "3230101"}},
       "The team is already active on 01/01/2023."},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"STATUS", "0"}, {"DATE", "3230101"}},
       "The team is not active on 01/01/2023."},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.52"}, {"IEN", "1"}, {"STATUS", "1"}, {"DATE", "3230101"}},
       "A staff member already holds the position on 01/01/2023."},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.52"}, {"IEN", "4"}, {"STATUS", "0"}, {"DATE", "3230101"}},
       "The first status entry must be ACTIVE."},
      {"SC HISTORY STATUS OK",
       {{"FILE", "404.58"}, {"IEN", "1"}, {"STATUS", "2"}, {"DATE", "3230101"}},
       "The status must be 1 (ACTIVE) or 0 (INACTIVE), not \"2\"."},
      {"SC INACTIVATE ENTRY", {{"FILE", "404.58"}, {"IEN", "1"}, {"DATE", "3230101"}}, "1"},
      {"SC INACTIVATE ENTRY",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"DATE", "3230101"}},
       "The team is not active on 01/01/2023."},
      {"SC INACTIVATE ENTRY",
       {{"FILE", "404.53"}, {"IEN", "1"}, {"DATE", "3230101"}},
       "The position has no preceptor on 01/01/2023."},
      {"SC DELETE HISTORY", {{"FILE", "404.58"}, {"IEN", "3"}, {"HIEN", "4"}}, "1"},
      {"SC DELETE HISTORY",
       {{"FILE", "404.58"}, {"IEN", "3"}, {"HIEN", "3"}},
       "Only the latest status entry can be deleted."},
      {"SC DELETE HISTORY",
       {{"FILE", "404.52"}, {"IEN", "3"}, {"HIEN", "1"}},
       "Status entry 1 is not one of this position's."},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
  // procedure name tells which kind of call failed.
  for (const Case& c : cases) {
    wire::Param list{wire::Kind::List, "", {}};
    // The quotes become part of the subscript, so FILE is sent as "FILE" with its quote
    // characters, a string subscript.
    for (const auto& [name, value] : c.values) list.list.emplace_back("\"" + name + "\"", value);
    std::string line = s_->First(c.procedure, {list});
    // These two procedures give their reason one piece later than the others. Their piece 2 is not
    // compared here.
    bool third = std::string(c.procedure) == "SC INACTIVATE ENTRY" ||
                 std::string(c.procedure) == "SC DELETE HISTORY";
    // Converting to std::string compares the text; == on two char pointers would compare
    // addresses. An accepted call must answer exactly "1", with no further pieces.
    if (std::string(c.answer) == "1") {
      EXPECT_EQ(line, "1") << c.procedure << " " << c.values[2].second;
    } else {
      EXPECT_EQ(Piece(line, "^", 1), "0") << c.procedure;
      EXPECT_EQ(Piece(line, "^", third ? 3 : 2), c.answer) << c.procedure;
    }
  }
}

}  // namespace
}  // namespace zepa::test
