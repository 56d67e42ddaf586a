// Finding a patient, the means-test line and the record checks before a record opens.
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Runs remote procedures against one server process through a clerk's session and compares the
// caret-delimited replies with the expected records. The server and session are made once for the
// suite, so what a test files stays visible to the tests after it. The waiting-list tests
// therefore work on different patients and teams: EVANS for team 2, EVERS for team 4, ADAMS for
// team 1. Changes are checked by reading them back through another procedure, not only by the
// reply of the call that made them.
class PatientsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>();
    // The session is built on the running server, so the server has to exist first.
    s_ = std::make_unique<AppSession>(*server_, "ZEPA,CLERK");
  }
  static void TearDownTestSuite() {
    // The session goes before the server it was built on, the reverse of the setup order.
    s_.reset();
    server_.reset();
  }
  static Lines Lookup(const std::string& value) {
    return s_->Lines("SC PATIENT LOOKUP", {Named({{"VALUE", value}})});
  }
  // Static because googletest makes a new fixture object for each test, while the suite setup
  // fills these once. It also lets the lambdas below use the session without capturing anything.
  static inline std::unique_ptr<ServerProcess> server_;
  static inline std::unique_ptr<AppSession> s_;
};

TEST_F(PatientsTest, LookupFindsNamesAndSocialSecurityNumbers) {
  EXPECT_EQ(Lookup("EV"),
            (Lines{"5^EVANS,GRACE^01/01/1939^666005555", "6^EVERS,GEORGE^02/02/1941^666015555"}));
  // Lower-case input still finds the upper-case name.
  EXPECT_EQ(Lookup("ada"), Lines{"1^ADAMS,RUTH^03/12/1945^666001111"});
  // Eight of the nine digits are enough: 66600999 is the start of 666009999.
  EXPECT_EQ(Lookup("66600999"), Lines{"10^IBSEN,KARIN^03/03/1972^666009999"});
  EXPECT_EQ(Lookup("ZZZ"), Lines{});
  EXPECT_EQ(Lookup("").size(), 0u);
}

TEST_F(PatientsTest, MeansTestLineCarriesTheWaitingList) {
  std::string adams = s_->First("SC MEAN TEST", {Literal("1")});
  EXPECT_EQ(Piece(adams, "^", 1), "C");
  EXPECT_EQ(Piece(adams, "^", 2), "3230115");
  EXPECT_EQ(Piece(adams, "^", 3), "CATEGORY C");
  EXPECT_EQ(Piece(adams, "^", 10), "0;");
  // IBSEN,KARIN [10] waits for BLUE TEAM [2].
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("10")}), "^", 10), "3;BLUE TEAM");
  // With a team after the patient, piece 10 answers for that team alone: 1 for BLUE TEAM here,
  // against 3 when no team was named, and 0 with no name for team 1.
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("10^2")}), "^", 10), "1;BLUE TEAM");
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("10^1")}), "^", 10), "0;");
  // An unknown patient gives a bare 0, not a line with empty pieces.
  EXPECT_EQ(s_->First("SC MEAN TEST", {Literal("999")}), "0");
}

TEST_F(PatientsTest, WaitingForAPositionRaisesTheNumberToTwo) {
  std::string added = s_->First(
      "SCMC WAIT LIST ENTRY",
      {Named({{"TEAM", "2"}, {"POSITION", "5"}, {"DFN", "5"}, {"COMMENT", "Mornings only."}})});
  EXPECT_EQ(Piece(added, "^", 1), "1");
  // An entry for a position turns the 1 of a team-only entry into 2.
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("5^2")}), "^", 10), "2;BLUE TEAM");
  // Piece 11 is the number of the waiting entry, the same one the entry procedure returned in its
  // second piece.
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("5^2")}), "^", 11), Piece(added, "^", 2));
  struct Case {
    std::string team, position, dfn, comment, reason;
  } refused[] = {
      {"2", "", "5", "no", "The comment must be 3 to 60 characters long."},
      {"2", "1", "5", "", "Position 1 is not one of the team's."},
      {"99", "", "5", "", "There is no team 99."},
      {"2", "", "999", "", "There is no patient 999."},
  };
  // Each case breaks one rule and expects its own reason after 0^. The comment "no" has two
  // characters, one short of the minimum, and position 1 belongs to RED TEAM, not team 2.
  for (const Case& c : refused)
    EXPECT_EQ(s_->First("SCMC WAIT LIST ENTRY", {Named({{"TEAM", c.team},
                                                        {"POSITION", c.position},
                                                        {"DFN", c.dfn},
                                                        {"COMMENT", c.comment}})}),
              "0^" + c.reason);
}

// The clerk, who holds no key, enrolls EVANS [5] in RED CLINIC [1] through the procedure; filing
// the enrollment directly still takes the setup key.
TEST_F(PatientsTest, AnyUserOfTheApplicationEnrollsAPatientInAClinic) {
  auto enroll = [](const std::string& dfn, const std::string& date) {
    return s_->First("SC PAT ENROLL CLN",
                     {Named({{"DFN", dfn}, {"CLINIC", "1"}, {"DATE", date}, {"ADD1", "O"}})});
  };
  // The same enrollment sent straight to the filer: +1,5, asks for a new entry under patient 5,
  // with clinic 1 as its .01 field. The clerk gets an error block back.
  Lines raw = s_->Lines(
      "DDR FILER",
      {Literal("EDIT"), {wire::Kind::List, "", {{"1", "2.001^.01^+1,5,^1"}}}, Literal("")});
  EXPECT_EQ(raw.at(0), "[BEGIN_diERRORS]");
  EXPECT_EQ(enroll("5", "3240101"), "1^1");
  // Looks under patient 5 for clinic 1; any reply but 0 means that the enrollment was really
  // stored.
  EXPECT_NE(s_->First("DDR FIND1", {Named({{"FILE", "2.001"}, {"IENS", ",5,"}, {"VALUE", "1"}})}),
            "0");
  EXPECT_EQ(enroll("5", "tomorrow"), "0^0^The enrollment date is not a date.");
  EXPECT_EQ(enroll("", "3240101"), "0^0^There is no patient .");
}

// The waiting list is file 404.99 to the lister; entries close once, through their procedure.
TEST_F(PatientsTest, WaitingListEntriesAreListedAndCloseOnceWithTheirDisposition) {
  // Files an entry and returns its number for the later calls. The check is EXPECT because
  // googletest's ASSERT macros cannot be used in a function that returns a value.
  auto enter = [](const char* dfn, const char* team, const char* position) {
    std::string added =
        s_->First("SCMC WAIT LIST ENTRY",
                  {Named({{"TEAM", team}, {"POSITION", position}, {"DFN", dfn}, {"COMMENT", ""}})});
    EXPECT_EQ(Piece(added, "^", 1), "1");
    return Piece(added, "^", 2);
  };
  auto close = [](const std::string& entry, const char* code) {
    return s_->First("SCMC WAIT LIST CLOSE", {Named({{"ENTRY", entry}, {"DISPOSITION", code}})});
  };
  // Returns the entry's line from the whole list: number, patient, team, position, disposition and
  // who closed it. An open team entry therefore ends in three empty pieces.
  auto listed = [](const std::string& entry) {
    for (const std::string& line :
         s_->Lines("DDR LISTER", {Named({{"FILE", "404.99"},
                                         {"FIELDS", ".01;.02;.03;.07;.09"},
                                         {"FLAGS", "P"},
                                         {"XREF", "#"},
                                         {"MAX", "*"},
                                         {"OPTIONS", ""}})}))
      if (Piece(line, "^", 1) == entry) return line;
    return std::string("not listed");
  };
  // EVERS [6] waits for EMPTY TEAM [4]; he is assigned to nothing.
  std::string evers = enter("6", "4", "");
  EXPECT_EQ(listed(evers), evers + "^EVERS,GEORGE^EMPTY TEAM^^^");
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("6^4")}), "^", 10), "1;EMPTY TEAM");
  // None of these refusals may change the entry, or the valid close with N below would fail.
  EXPECT_EQ(close(evers, "A"), "0^The patient is not assigned to the team.");
  EXPECT_EQ(close(evers, "X"), "0^The disposition must be A, N or E.");
  EXPECT_EQ(close("999", "N"), "0^There is no waiting-list entry 999.");
  EXPECT_EQ(close(evers, "N"), "1");
  // E is a valid code, so only the earlier close can cause this refusal.
  EXPECT_EQ(close(evers, "E"), "0^The waiting-list entry is closed already.");
  EXPECT_EQ(listed(evers), evers + "^EVERS,GEORGE^EMPTY TEAM^^NO LONGER NEEDED^ZEPA,CLERK");
  // A closed entry no longer counts as waiting.
  EXPECT_EQ(Piece(s_->First("SC MEAN TEST", {Literal("6^4")}), "^", 10), "0;");

  // ADAMS [1] holds RED TEAM [1] with RED PHYSICIAN [1], not RED NURSE [2].
  EXPECT_EQ(close(enter("1", "1", ""), "A"), "1");
  EXPECT_EQ(close(enter("1", "1", "1"), "A"), "1");
  // Holding the team is not enough when the entry names a position; the position itself must be
  // held.
  EXPECT_EQ(close(enter("1", "1", "2"), "A"), "0^The patient is not assigned to the position.");

  // Nobody changes an entry through the filer, not even its disposition.
  AppSession admin(*server_, "ZEPA,ADMIN");
  wire::Param edit{wire::Kind::List, "", {{"1", "404.99^.07^" + evers + ",^A"}}};
  Lines refused = admin.Lines("DDR FILER", {Literal("EDIT"), edit, Literal("")});
  // Stops the test here on a short reply, since the next line indexes into it.
  ASSERT_GE(refused.size(), 2u);
  EXPECT_NE(refused[0], "[Data]");
  // Reading the entry again shows that the disposition is still the one from the close, not A.
  EXPECT_EQ(listed(evers), evers + "^EVERS,GEORGE^EMPTY TEAM^^NO LONGER NEEDED^ZEPA,CLERK");
}

TEST_F(PatientsTest, RecordChecksWarnAsThePatientsRecordsRequire) {
  // EVANS,GRACE [5] and EVERS,GEORGE [6] share E5555; EVANS's means test is required.
  Lines similar = s_->Lines("DG CHK BS5 XREF Y/N", {Literal("5")});
  // The shared code is the initial of the surname and the last four digits: 666005555 and
  // 666015555 both give E5555.
  ASSERT_EQ(similar.size(), 4u);
  EXPECT_EQ(similar[0], "1");
  EXPECT_NE(similar[2].find("(E5555)"), std::string::npos);
  EXPECT_EQ(similar[3], "EVERS,GEORGE");
  EXPECT_EQ(s_->Lines("DG CHK BS5 XREF Y/N", {Literal("1")}), Lines{"0"});

  Lines due = s_->Lines("DG CHK PAT/DIV MEANS TEST", {Literal("5")});
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0], "1");
  EXPECT_EQ(due[1], "MEANS TEST REQUIRED");
  EXPECT_NE(due[2].find("ZEPA MEDICAL CENTER"), std::string::npos);  // the clerk's division
  EXPECT_EQ(s_->Lines("DG CHK PAT/DIV MEANS TEST", {Literal("1")}), Lines{"0"});

  // GARCIA [8] an employee, FOSTER [7] sensitive, HUGHES [9] restricted.
  for (const auto& [dfn, code] : std::vector<std::pair<std::string, std::string>>{
           {"1", "0"}, {"8", "1"}, {"7", "2"}, {"9", "3"}}) {
    Lines warning = s_->Lines("DG SENSITIVE RECORD ACCESS", {Literal(dfn)});
    EXPECT_EQ(warning.at(0), code) << dfn;
    // An ordinary record answers with its code alone; the other codes bring three more lines.
    EXPECT_EQ(warning.size(), code == "0" ? 1u : 4u) << dfn;
  }
  EXPECT_EQ(s_->First("DG SENSITIVE RECORD BULLETIN", {Literal("7")}), "1");
  // Reads the first access entry under patient 7, so no earlier test on this server may open that
  // record.
  std::string access = s_->First("SC GLOBAL NODE", {Literal("^DPT(7,\"ZEPA\",\"ACCESS\",1)")});
  EXPECT_EQ(Piece(access, "^", 2), "2");  // by ZEPA,CLERK
  // The server is still running, so the message must already have reached the file by now. A log
  // that cannot be opened reads as empty and fails the check below.
  std::string log = [&] {
    std::ifstream in(server_->logPath());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_NE(log.find("opened the sensitive record of patient 7"), std::string::npos);
}

}  // namespace
}  // namespace zepa::test
