// "DDR FILER" as one user can misuse it, through a real zepa-server: nothing a user files may
// break the files for everyone else or reach into another user's replies, and filings made at
// the same time all get their turn.
#include <gtest/gtest.h>
#include <algorithm>

#include <memory>
#include <thread>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

wire::Param Numbered(std::vector<std::pair<std::string, std::string>> values) {
  wire::Param p{wire::Kind::List, "", {}};
  for (auto& [sub, value] : values)
    p.list.emplace_back(sub, value.empty() ? std::string(1, wire::kEmptyListValue) : value);
  return p;
}

Lines File(AppSession& s, const std::string& mode,
           std::vector<std::pair<std::string, std::string>> lines) {
  return s.Lines("DDR FILER", {Literal(mode), Numbered(std::move(lines)), Literal("")});
}

// A new team assignment of EVANS [5] to RED TEAM [1], long discharged, so that it may be
// filed any number of times, with "+1" asked to be `wanted` when given; the filer's answer.
Lines AddAssignment(AppSession& s, const std::string& wanted = "") {
  std::vector<std::pair<std::string, std::string>> lines = {{"1", "404.42^.01^+1,^5"},
                                                            {"2", "404.42^.02^+1,^3250101"},
                                                            {"3", "404.42^.03^+1,^1"},
                                                            {"4", "404.42^.09^+1,^3250102"}};
  if (!wanted.empty()) lines.emplace_back("\"IENs\",\"1\"", wanted);
  return File(s, "ADD", lines);
}

std::string NewEntry(const Lines& filed) {
  return filed.size() == 2 && filed[0] == "[Data]" && Piece(filed[1], "^", 1) == "+1,"
             ? Piece(filed[1], "^", 2)
             : "";
}

class FilingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(FilingTest, EntryNumbersStayInTheirRange) {
  AppSession clerk(*server_, "ZEPA,CLERK");
  // The last number, and any past it, would leave no next number: refused, nothing filed.
  for (const char* wanted : {"999999999999999", "1000000000000000", "99999999999999999999"}) {
    Lines refused = AddAssignment(clerk, wanted);
    EXPECT_EQ(refused.front(), "[BEGIN_diERRORS]") << wanted;
    EXPECT_NE(Piece(refused.at(1), "^", 1), "") << wanted;
  }
  std::string ordinary = NewEntry(AddAssignment(clerk));
  ASSERT_NE(ordinary, "");
  EXPECT_LT(ordinary.size(), 4u);
  // One below the last is given; then the last; after that the numbering goes on with the
  // lowest free number instead of refusing every addition.
  EXPECT_EQ(NewEntry(AddAssignment(clerk, "999999999999998")), "999999999999998");
  EXPECT_EQ(NewEntry(AddAssignment(clerk)), "999999999999999");
  std::string after = NewEntry(AddAssignment(clerk));
  EXPECT_EQ(after, std::to_string(std::stoll(ordinary) + 1));
  EXPECT_EQ(NewEntry(AddAssignment(clerk)), std::to_string(std::stoll(after) + 1));
  EXPECT_NE(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.42," + after + ",0)")}), "{{0}}");
}

TEST_F(FilingTest, WordProcessingLinesHoldNoControlCharacters) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  const std::string forged = "[BEGIN_diERRORS]";
  for (std::string line : {"text\r\n" + forged, "text\n" + forged, std::string("text\x04"),
                           std::string("tab\there")}) {
    Lines refused =
        File(admin, "EDIT", {{"1", "404.51^50^1,^DDRROOT(1)"}, {"1,1", "fine"}, {"1,2", line}});
    EXPECT_EQ(refused.front(), "[BEGIN_diERRORS]");
    EXPECT_EQ(Piece(refused.at(1), "^", 1), "701");
    // The refusal quotes the value without its control characters, so it forges no line.
    EXPECT_EQ(std::count(refused.begin(), refused.end(), forged), 1);
  }
  EXPECT_EQ(File(admin, "EDIT", {{"1", "404.51^50^1,^DDRROOT(1)"}, {"1,1", "a ^ caret is text"}}),
            (Lines{"[Data]"}));
  Lines read = admin.Lines("DDR GETS ENTRY DATA",
                           {Named({{"FILE", "404.51"}, {"FIELDS", "50"}, {"IENS", "1,"}})});
  EXPECT_EQ(read,
            (Lines{"[BEGIN_diDATA]", "404.51^1,^50^W^1", "a ^ caret is text", "[END_diDATA]"}));
}

TEST_F(FilingTest, EmptyingAFilledFieldNeedsTheDeleteKey) {
  AppSession clerk(*server_, "ZEPA,CLERK"), admin(*server_, "ZEPA,ADMIN");
  // IBSEN's discharged assignment [6] keeps its discharge date against a clerk.
  auto discharged = [&] {
    return Piece(clerk.First("SC GLOBAL NODE", {Literal("^SCPT(404.42,6,0)")}), "^", 9);
  };
  ASSERT_NE(discharged(), "");
  for (const char* value : {"", "@"}) {
    Lines refused = File(clerk, "EDIT", {{"1", std::string("404.42^.09^6,^") + value}});
    EXPECT_EQ(Piece(refused.at(1), "^", 1), "230") << value;
    EXPECT_NE(discharged(), "") << value;
  }
  // An empty value for an empty field deletes nothing and needs no key.
  EXPECT_EQ(File(clerk, "EDIT", {{"1", "404.42^.13^6,^"}}), (Lines{"[Data]"}));
  EXPECT_EQ(File(admin, "EDIT", {{"1", "404.42^.09^6,^"}}), (Lines{"[Data]"}));
  EXPECT_EQ(discharged(), "");
}

TEST_F(FilingTest, ParallelFilingsAllGetTheirTurn) {
  constexpr int kSessions = 8;
  constexpr int kFilings = 10;
  std::vector<std::unique_ptr<AppSession>> sessions;
  for (int i = 0; i < kSessions; ++i)
    sessions.push_back(std::make_unique<AppSession>(*server_, "ZEPA,CLERK"));
  std::vector<Lines> problems(kSessions);
  std::vector<std::thread> threads;
  for (int i = 0; i < kSessions; ++i)
    threads.emplace_back([&, i] {
      for (int n = 0; n < kFilings; ++n) {
        Lines filed = AddAssignment(*sessions[i]);
        if (NewEntry(filed).empty()) problems[i].push_back(Join(filed, "|"));
      }
    });
  for (auto& t : threads) t.join();
  for (const Lines& p : problems) EXPECT_EQ(p, Lines{});
}

}  // namespace
}  // namespace zepa::test
