/*
 * Reads fields of one entry through Gets and field help through Help, and compares the answers
 * line by line. In the data section a header line with file, entry, field and form comes before
 * the value lines. Refusals are added as an error section after the data or help section, which is
 * present even when empty.
 */
#include <gtest/gtest.h>

#include "dd_fixture.h"

namespace zepa::dd::test {
namespace {

class GetsTest : public DdTest {
 protected:
  void SetUp() override { Seed(); }
};

TEST_F(GetsTest, BothFormsOneFormAndText) {
  Put("404.51", "1", {});
  globals().Set(store::ParseGlobalRef("^SCTM(404.51,1,50,1,0)"), "Serves the north side.");
  EXPECT_EQ(Gets({{Q("FILE"), "404.51"},
                  {Q("FIELDS"), ".01;.03;50;.04;"},
                  {Q("IENS"), "1,"},
                  {Q("FLAGS"), "IE"},
                  {Q("OPTIONS"), "U"}}),
            (Lines{"[BEGIN_diDATA]", "404.51^1,^.01^B", "ALPHA TEAM", "ALPHA TEAM",
                   "404.51^1,^.03^B", "PRIMARY CARE", "1", "404.51^1,^50^W^1",
                   "Serves the north side.", "404.51^1,^.04^B", "", "", "[END_diDATA]"}));
  EXPECT_EQ(
      Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), ".05;"}, {Q("IENS"), "1,"}, {Q("FLAGS"), "I"}}),
      (Lines{"[BEGIN_diDATA]", "404.51^1,^.05^I", "1", "[END_diDATA]"}));
  EXPECT_EQ(Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), ".05;"}, {Q("IENS"), "1,"}}),
            (Lines{"[BEGIN_diDATA]", "404.51^1,^.05^E", "YES", "[END_diDATA]"}));
}

TEST_F(GetsTest, ComputedTeamAndPositionFields) {
  struct Case {
    std::string file, iens, fields;
    Lines values;  // external values in field order
  } cases[] = {
      {"404.51", "1,", "201;203;204;205;", {"1", "ACTIVE", "JAN 01, 2020", ""}},
      {"404.51", "3,", "201;203;204;205;", {"0", "INACTIVE", "JAN 01, 2020", "JAN 01, 2024"}},
      {"404.57",
       "1,",
       "200;201;300;301;302;304;305;400;401;",
       {"1", "1", "ACTIVE", "DOCTOR,ALPHA", "JAN 01, 2020", "DOCTOR,ALPHA", "", "NO", "NO"}},
      {"404.57",
       "3,",
       "200;201;301;305;400;401;",
       {"0", "0", "RESIDENT,BETA", "DOCTOR ONE", "YES", "YES"}},
      {"2", "1,", "2;", {"P1234"}},
  };
  for (const Case& c : cases) {
    Lines result = Gets({{Q("FILE"), c.file}, {Q("FIELDS"), c.fields}, {Q("IENS"), c.iens}});
    Lines values;
    for (size_t i = 2; i < result.size(); i += 2) values.push_back(result[i]);
    EXPECT_EQ(values, c.values) << c.file << " " << c.iens;
  }
  // A future inactivation shows while the team is still active.
  Put("404.58", "9", {{".01", "1"}, {".02", "3250701"}, {".03", "0"}});
  Lines team = Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), "203;205;"}, {Q("IENS"), "1,"}});
  // The history entry dated 3250701, which is July 1, 2025, lies ahead of the day the test runs
  // on, so the status stays while the date already shows.
  EXPECT_EQ(team[2], "ACTIVE");
  EXPECT_EQ(team[4], "JUL 01, 2025");
}

TEST_F(GetsTest, FieldRangesAndHelp) {
  Lines range = Gets({{Q("FILE"), "404.52"}, {Q("FIELDS"), ".01:.09;"}, {Q("IENS"), "1,"}});
  // Nine fields from .01 to .09 with a header and a value line each, plus the two section marks:
  // 20 lines.
  EXPECT_EQ(range.size(), 2u + 9 * 2);
  Lines helped = Gets({{Q("FILE"), "404.51"},
                       {Q("FIELDS"), ".05;"},
                       {Q("IENS"), "1,"},
                       {Q("FLAGS"), "IE"},
                       {Q("OPTIONS"), "U?"}});
  // The header's last piece counts the help lines below it: one of description, "Choose from:" and
  // two codes make 4.
  EXPECT_EQ(Section(helped, "[BEGIN_diHELP]", "[END_diHELP]"),
            (Lines{"404.51^.05^?^4", "YES when the team gives primary care.",
                   "Choose from:", "  1       YES", "  0       NO"}));
}

TEST_F(GetsTest, RefusalsKeepTheDataSection) {
  Lines missing = Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;"}, {Q("IENS"), "9,"}});
  EXPECT_EQ(Section(missing, "[BEGIN_diDATA]", "[END_diDATA]"), Lines{});
  EXPECT_EQ(missing.front(), "[BEGIN_diDATA]");
  EXPECT_EQ(ErrorNumbers(missing), (std::vector<std::string>{"601"}));
  // Unlike filing, reading is not all or nothing: the unknown .99 is reported and .01 is still
  // answered.
  Lines partly = Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;.99;"}, {Q("IENS"), "1,"}});
  EXPECT_EQ(Section(partly, "[BEGIN_diDATA]", "[END_diDATA]"),
            (Lines{"404.51^1,^.01^E", "ALPHA TEAM"}));
  EXPECT_EQ(ErrorNumbers(partly), (std::vector<std::string>{"501"}));
  // "+1," stands for an entry not yet made, so it is refused as a bad request, not as a missing
  // entry.
  EXPECT_EQ(ErrorNumbers(Gets({{Q("FILE"), "404.51"}, {Q("FIELDS"), ".01;"}, {Q("IENS"), "+1,"}})),
            (std::vector<std::string>{"202"}));
}

TEST_F(GetsTest, HelpProcedure) {
  Lines brief = Help({{Q("FILE"), "404.57"}, {Q("FIELD"), "2.01"}, {Q("FLAGS"), "?"}});
  EXPECT_EQ(brief, (Lines{"[BEGIN_diHELP]", "404.57^2.01^?^5", "Who is told when a patient dies.",
                          "Choose from:", "  T       TEAM", "  P       POSITION",
                          "  N       DO NOT SEND", "[END_diHELP]"}));
  Lines full = Help({{Q("FILE"), "404.51"}, {Q("FIELD"), ".01"}, {Q("FLAGS"), "??"}});
  EXPECT_EQ(Section(full, "[BEGIN_diHELP]", "[END_diHELP]"),
            (Lines{"404.51^.01^??^3", "Enter the name of the team, 3 to 30 characters.",
                   "Answer must be 3-30 characters in length.", "This field must have a value."}));
  Lines refused = Help({{Q("FILE"), "404.51"}, {Q("FIELD"), ".77"}, {Q("FLAGS"), "?"}});
  // Compares the first three lines, which show that the empty help section comes before the
  // errors.
  EXPECT_EQ(Lines(refused.begin(), refused.begin() + 3),
            (Lines{"[BEGIN_diHELP]", "[END_diHELP]", "[BEGIN_diERRORS]"}));
}

}  // namespace
}  // namespace zepa::dd::test
