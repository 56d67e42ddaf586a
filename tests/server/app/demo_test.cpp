// The demo site: what its indexes count is what its entries hold, so the client's deletion
// checks and capacity figures are right on it.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Seeding takes seconds; under the sanitizers, minutes.
    server_ = std::make_unique<ServerProcess>(std::vector<std::string>{"--seed", "demo"},
                                              std::chrono::minutes(8));
    s_ = std::make_unique<AppSession>(*server_, "HARPER,DANA");
  }
  static void TearDownTestSuite() {
    s_.reset();
    server_.reset();
  }
  // A figure of the seed's log line: "5000 patients".
  static int Figure(const std::string& noun) {
    std::ifstream in(server_->logPath());
    std::string log(std::istreambuf_iterator<char>(in), {});
    std::smatch m;
    if (!std::regex_search(log, m, std::regex("([0-9]+) " + noun + "[,\\n]"))) return -1;
    return std::stoi(m[1]);
  }
  // How many entries of `file` have each internal value of `field`, read from the entries.
  static std::map<std::string, int> Tally(const std::string& file, const std::string& field) {
    Lines listed = s_->Lines("DDR LISTER", {Named({{"FILE", file},
                                                   {"FIELDS", field + ";"},
                                                   {"FLAGS", "PI"},
                                                   {"MAX", "*"},
                                                   {"OPTIONS", ""}})});
    std::map<std::string, int> tally;
    for (size_t i = 1; i + 1 < listed.size(); ++i) ++tally[Piece(listed[i], "^", 2)];
    return tally;
  }
  static int Count(const std::string& root, const std::string& xref, const std::string& value) {
    return std::stoi(s_->First("SC GLOBAL NODE COUNT",
                               {Named({{"ROOT", root}, {"XREF", xref}, {"VALUE", value}})}));
  }
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> s_;
};

// One test, so that ctest, which runs each test in a process of its own, seeds the site once.
TEST_F(DemoTest, IndexesCountWhatTheEntriesHold) {
  EXPECT_EQ(Figure("patients"), 5000);
  EXPECT_EQ(Figure("teams"), 19);
  EXPECT_GT(Figure("team assignments"), 4000);
  EXPECT_GT(Figure("position assignments"), 4000);
  EXPECT_GT(Figure("appointments"), 1000);
  EXPECT_GT(Figure("clinic enrollments"), 4000);
  std::map<std::string, int> sexes = Tally("2", ".02");
  EXPECT_EQ(sexes["F"] + sexes["M"], 5000);

  // What each index counts for a value is the number of entries that hold it.
  struct Case {
    std::string file, field, root, xref, noun;
  } cases[] = {
      {"404.57", ".02", "^SCTM(404.57)", "ATMPOS", "positions"},
      {"404.42", ".03", "^SCPT(404.42)", "ATMPT", "team assignments"},
      {"404.43", ".02", "^SCPT(404.43)", "APTPA", "position assignments"},
      {"404.58", ".01", "^SCTM(404.58)", "B", ""},
      {"404.52", ".01", "^SCTM(404.52)", "B", "staff assignments"},
  };
  for (const Case& c : cases) {
    std::map<std::string, int> tally = Tally(c.file, c.field);
    int total = 0;
    for (const auto& [value, n] : tally) {
      EXPECT_EQ(Count(c.root, c.xref, value), n) << c.file << " " << value;
      total += n;
    }
    if (!c.noun.empty()) {
      EXPECT_EQ(total, Figure(c.noun)) << c.file;
    }
  }

  // The deletion checks: the first team is a primary-care team with positions, history and
  // patients; its first position has history, staff (most likely) and patients.
  EXPECT_GT(Count("^SCTM(404.57)", "ATMPOS", "1"), 0);
  EXPECT_GT(Count("^SCTM(404.58)", "B", "1"), 0);
  EXPECT_GT(Count("^SCPT(404.42)", "ATMPT", "1"), 0);
  EXPECT_GT(Count("^SCTM(404.59)", "B", "1"), 0);
  EXPECT_GT(Count("^SCPT(404.43)", "APTPA", "1"), 0);
  EXPECT_EQ(s_->First("SC DELETE ENTRY", {Named({{"ROOT", "^SCTM(404.51,"}, {"IEN", "1"}})}), "0");

  // SOCIAL WORK TEAM is held as if the coordinator were editing it.
  Lines teams = s_->Lines("DDR LISTER", {Named({{"FILE", "404.51"},
                                                {"FIELDS", ".01"},
                                                {"FLAGS", "PI"},
                                                {"MAX", "*"},
                                                {"OPTIONS", ""}})});
  auto social = std::find_if(teams.begin(), teams.end(), [](const std::string& line) {
    return Piece(line, "^", 2) == "SOCIAL WORK TEAM";
  });
  ASSERT_NE(social, teams.end());
  EXPECT_EQ(s_->First("SC LOCK/UNLOCK NODE",
                      {Named({{"NODE", "^SCTM(404.51," + Piece(*social, "^", 1) + ")"},
                              {"LOCKMODE", "1"},
                              {"TIMEOUT", "0"}})}),
            "0^OKAFOR,SAMUEL");
}

}  // namespace
}  // namespace zepa::test
