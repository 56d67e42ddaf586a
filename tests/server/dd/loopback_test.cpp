// The data-dictionary procedures through a real zepa-server: the parameters as the client
// builds them, the result lines as the client reads them, and who may call and file what.
#include <gtest/gtest.h>

#include <memory>

#include "common/piece.h"
#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Builds a list parameter in the order given, with subscripts sent as written, so "1,1" stays a
// two-level subscript. An empty value is replaced by the one character kEmptyListValue.
wire::Param Numbered(std::initializer_list<std::pair<std::string, std::string>> values) {
  wire::Param p{wire::Kind::List, "", {}};
  for (const auto& [sub, value] : values)
    p.list.emplace_back(sub, value.empty() ? std::string(1, wire::kEmptyListValue) : value);
  return p;
}

// The entry number a filing gave to "+1,".
std::string NewEntry(const Lines& filed) {
  for (const std::string& line : filed)
    if (Piece(line, "^", 1) == "+1,") return Piece(line, "^", 2);
  // A reply without a "+1," line, such as an error block, gives an empty string, which the caller
  // has to check before building an IENS from it.
  return "";
}

// The tests of this suite share one server, so entries filed by one may still be there when
// another runs. Their names therefore start with different words, LOOPBACK and KEYS, and searches
// by name don't mix them up.
class DdrLoopbackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }

  // Files one new entry with the given "field^value" pieces as the admin; its number.
  static std::string Add(AppSession& s, const std::string& file,
                         std::initializer_list<std::string> values) {
    wire::Param lines{wire::Kind::List, "", {}};
    int n = 0;
    // For file 403.47, ".01^LOOPBACK PURPOSE" becomes "403.47^.01^+1,^LOOPBACK PURPOSE" under
    // subscript 1. Splitting at the first caret keeps later carets in the value. A string needs
    // that caret: without it npos + 1 wraps to 0 and the whole string would be sent as the value.
    for (const std::string& v : values)
      lines.list.emplace_back(std::to_string(++n),
                              file + "^" + Piece(v, "^", 1) + "^+1,^" + v.substr(v.find('^') + 1));
    // The lines go in one call, so they all describe the same new entry "+1,". The check below is
    // an EXPECT because gtest's ASSERT macros need a function that returns void.
    Lines filed = s.Lines("DDR FILER", {Literal("ADD"), lines, Literal("")});
    EXPECT_EQ(filed.front(), "[Data]") << file;
    return NewEntry(filed);
  }

  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(DdrLoopbackTest, AddListReadValidateFindAndHelp) {
  AppSession admin(*server_, "ZEPA,ADMIN");
  // The purpose, service and institute are filed first because the team's .03, .06 and .07 take
  // their entry numbers.
  std::string purpose = Add(admin, "403.47", {".01^LOOPBACK PURPOSE"});
  std::string service = Add(admin, "49", {".01^LOOPBACK SERVICE"});
  std::string place = Add(admin, "4", {".01^LOOPBACK INSTITUTE"});
  std::string team =
      Add(admin, "404.51",
          {".01^LOOPBACK TEAM", ".03^" + purpose, ".06^" + service, ".07^" + place, ".05^1"});
  // Later requests are built from this number, so the test stops here when there is none.
  ASSERT_FALSE(team.empty());

  Lines listed = admin.Lines("DDR LISTER", {Named({{"FILE", "404.51"},
                                                   {"FIELDS", ".01;.03;"},
                                                   {"FLAGS", "P"},
                                                   {"MAX", "*"},
                                                   {"PART", "LOOPBACK"},
                                                   {"OPTIONS", ""}})});
  // The .03 field was filed as an entry number and comes back as the name of that entry.
  EXPECT_EQ(listed,
            (Lines{"[BEGIN_diDATA]", team + "^LOOPBACK TEAM^LOOPBACK PURPOSE", "[END_diDATA]"}));

  Lines got = admin.Lines("DDR GETS ENTRY DATA", {Named({{"FILE", "404.51"},
                                                         {"FIELDS", ".05;50;"},
                                                         {"IENS", team + ","},
                                                         {"FLAGS", "IE"},
                                                         {"OPTIONS", "U"}})});
  EXPECT_EQ(got, (Lines{"[BEGIN_diDATA]", "404.51^" + team + ",^.05^B", "YES", "1",
                        "404.51^" + team + ",^50^W^0", "[END_diDATA]"}));

  Lines refused =
      admin.Lines("DDR VALIDATOR",
                  {Named({{"FILE", "404.51"}, {"IENS", "+1"}, {"FIELD", ".01"}, {"VALUE", "AB"}})});
  // A refused value still starts with [Data], with a caret in place of the value, and the errors
  // follow. Comparing the start leaves the wording of the error free to change.
  EXPECT_EQ(Lines(refused.begin(), refused.begin() + 3),
            (Lines{"[Data]", "^", "[BEGIN_diERRORS]"}));
  EXPECT_EQ(Piece(refused[3], "^", 1), "701");

  Lines found = admin.Lines(
      "DDR FINDER",
      {Named({{"FILE", "404.51"}, {"FIELDS", ".01;"}, {"VALUE", "loopback"}, {"OPTIONS", "WID"}})});
  // The value was sent in lower case, yet it finds the upper-case name. Just the entry-number
  // block is compared, not what follows it.
  EXPECT_EQ(Lines(found.begin(), found.begin() + 3), (Lines{"BEGIN_IENs", team, "END_IENs"}));
  EXPECT_EQ(admin.First("DDR FIND1", {Named({{"FILE", "404.51"}, {"VALUE", "LOOPBACK TEAM"}})}),
            team);

  Lines help = admin.Lines("DDR GET DD HELP",
                           {Named({{"FILE", "404.51"}, {"FIELD", ".05"}, {"FLAGS", "?"}})});
  EXPECT_EQ(help.front(), "[BEGIN_diHELP]");
  EXPECT_EQ(help[1], "404.51^.05^?^4");
  EXPECT_EQ(help.back(), "[END_diHELP]");

  // A word-processing value with its lines as two-level numeric subscripts.
  Lines filed = admin.Lines("DDR FILER", {Literal("EDIT"),
                                          Numbered({{"1", "404.51^50^" + team + ",^DDRROOT(1)"},
                                                    {"1,1", "First line."},
                                                    {"1,2", "Second line."}}),
                                          Literal("")});
  // An edit of an existing entry assigns no number, so no line follows [Data], unlike the reply to
  // ADD that NewEntry reads.
  EXPECT_EQ(filed, (Lines{"[Data]"}));
  got = admin.Lines("DDR GETS ENTRY DATA",
                    {Named({{"FILE", "404.51"}, {"FIELDS", "50;"}, {"IENS", team + ","}})});
  // The count that was 0 in the first read is now 2, and the lines keep the order of their
  // subscripts 1,1 and 1,2.
  EXPECT_EQ(got, (Lines{"[BEGIN_diDATA]", "404.51^" + team + ",^50^W^2", "First line.",
                        "Second line.", "[END_diDATA]"}));
}

TEST_F(DdrLoopbackTest, KeysScreensAndContext) {
  // Both sessions talk to the same server, so what the admin files is what the clerk then tries to
  // change.
  AppSession admin(*server_, "ZEPA,ADMIN"), clerk(*server_, "ZEPA,CLERK");
  std::string purpose = Add(admin, "403.47", {".01^KEYS PURPOSE"});
  // The clerk holds neither key: setup files are closed to it.
  Lines refused = clerk.Lines(
      "DDR FILER", {Literal("EDIT"), Numbered({{"1", "403.47^.01^" + purpose + ",^KEYS RENAMED"}}),
                    Literal("")});
  // Stops the test when there is no error block, since the next line reads the entry after the
  // header.
  ASSERT_EQ(refused.front(), "[BEGIN_diERRORS]");
  EXPECT_EQ(Piece(refused[1], "^", 1), "230");
  // Finding the old name shows two things: the clerk may still read the file, and the refused edit
  // left the entry as it was.
  EXPECT_EQ(clerk.First("DDR FIND1", {Named({{"FILE", "403.47"}, {"VALUE", "KEYS PURPOSE"}})}),
            purpose);
  // A screen outside the evaluator's subset is refused, not run.
  Lines screened =
      clerk.Lines("DDR LISTER", {Named({{"FILE", "403.47"},
                                        {"FIELDS", ".01;"},
                                        {"FLAGS", "P"},
                                        {"SCREEN", "S ^SD(403.47," + purpose + ",0)=\"GONE\""},
                                        {"OPTIONS", ""}})});
  ASSERT_EQ(screened.front(), "[BEGIN_diERRORS]");
  EXPECT_EQ(Piece(screened[1], "^", 1), "120");
  // Had the SET run, the node would hold "GONE" and this search by name would no longer be sure to
  // find the entry.
  EXPECT_EQ(clerk.First("DDR FIND1", {Named({{"FILE", "403.47"}, {"VALUE", "KEYS PURPOSE"}})}),
            purpose);
  // A screen reads no node that "SC GLOBAL NODE" would refuse, here the waiting list.
  Lines peeked = clerk.Lines("DDR LISTER", {Named({{"FILE", "403.47"},
                                                   {"FIELDS", ".01;"},
                                                   {"FLAGS", "P"},
                                                   {"SCREEN", "I $P(^XTMP(1,0),U,6)[\"east\""},
                                                   {"OPTIONS", ""}})});
  ASSERT_EQ(peeked.front(), "[BEGIN_diERRORS]");
  EXPECT_EQ(Piece(peeked[1], "^", 1), "120");
  // The reply is joined first so that the text is found on whichever line of the error block it
  // stands.
  EXPECT_NE(Join(peeked, "|").find("^XTMP(1,0): it lies outside the files of this server"),
            std::string::npos);
  // Without the application context nothing is answered.
  AppSession outside(*server_, "ZEPA,CLERK", false);
  // The third constructor argument, false, is what makes this session differ from the clerk's
  // above.
  RawReply reply = outside.Call("DDR LISTER", {Named({{"FILE", "403.47"}, {"OPTIONS", ""}})});
  // A refusal may come as a security text or as data that starts with \x18, and either passes. The
  // emptiness test must come before data[0] is read.
  EXPECT_TRUE(!reply.security.empty() || (!reply.data.empty() && reply.data[0] == '\x18'))
      << reply.data;
}

}  // namespace
}  // namespace zepa::test
