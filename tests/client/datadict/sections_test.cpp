// TFMAccess: the help and error sections, the two checks before a call, NormalizeIENS.
#include "client/datadict/field_help.h"
#include "client/datadict/filer.h"
#include "client/datadict/finder.h"
#include "client/datadict/gets.h"
#include "client/datadict/iens.h"
#include "client/datadict/lister.h"
#include "client/datadict/validator.h"
#include "tests/client/datadict/dd_test_support.h"

using namespace zepa::test;

namespace {

// Exercises what the data dictionary components share around a server call: closing an IENS,
// turning reply lines into error and help objects, and refusing to start without a broker or a
// needed property. The section tests pass literal replies, written with | between lines, straight
// to ReadResultSections of a plain TFMLister, so no call is involved. The ChecksTest cases run on
// the broker fixture and look at the exception text or at what was loaded into the broker.
TEST(NormalizeIENS, AddsTheClosingComma) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"12", "12,"}, {"", ""}, {"+1,", "+1,"}, {"3,12", "3,12,"}, {"+1", "+1,"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeIENS(Q(in)), Q(out)) << in;
}

TEST(ResultSections, ReadsErrorsAndHelp) {
  struct Case {
    const char* name;
    const char* lines;
    std::vector<QStringList> messages;  // per error
    // Runs parallel to messages: the loop below uses one index for both but checks only the size
    // of messages, so an error without parameters still needs its empty list here.
    std::vector<QStringList> parameters;
    std::vector<QStringList> help;  // per help entry
  };
  // In an error header piece 2 counts the message lines and piece 6 the parameters, and the
  // parameters come first: 701^1^404.51^12,^.01^1 takes P1 as parameter, then Bad value as text.
  // Where the counts run past the end, help asks for 5 lines and gets the 4 that remain, the error
  // marker among them. The error section is still found, and its single line P goes to the
  // parameters, leaving no message.
  const std::vector<Case> cases = {
      {"errors without an end marker run to the last line",
       "[BEGIN_diERRORS]|701^1^404.51^12,^.01^1|P1|Bad value|602^2^404.51^^^0|Line 1|Line 2",
       {{Q("Bad value")}, {Q("Line 1"), Q("Line 2")}},
       {{Q("P1")}, {}},
       {}},
      {"empty counts read no lines; the next line is the next header",
       "[BEGIN_diERRORS]|701^^404.51^12,^.01^|602^1|Second|[END_diERRORS]",
       {{}, {Q("Second")}},
       {{}, {}},
       {}},
      {"help after the errors is still read",
       "[BEGIN_diERRORS]|701^1|Bad|[END_diERRORS]|[BEGIN_diHELP]|404.51^.01^?^2|Name|3-30 "
       "chars|[END_diHELP]",
       {{Q("Bad")}},
       {{}},
       {{Q("Name"), Q("3-30 chars")}}},
      {"a count that runs past the last line stops there",
       "[BEGIN_diHELP]|404.51^.01^?^5|Only line|[BEGIN_diERRORS]|701^9^^^^4|P",
       {{}},
       {{Q("P")}},
       {{Q("Only line"), Q("[BEGIN_diERRORS]"), Q("701^9^^^^4"), Q("P")}}},
      {"end markers where a header is expected",
       "[BEGIN_diHELP]|[END_diHELP]|[BEGIN_diERRORS]|[END_diERRORS]",
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    TFMLister access;
    access.ReadResultSections(Lines(c.lines));
    ASSERT_EQ(access.Errors().size(), c.messages.size()) << c.name;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(access.Errors()[i]->MessageLines, c.messages[i]) << c.name;
      EXPECT_EQ(access.Errors()[i]->Parameters, c.parameters[i]) << c.name;
    }
    ASSERT_EQ(access.HelpList().size(), c.help.size()) << c.name;
    for (size_t i = 0; i < c.help.size(); ++i)
      EXPECT_EQ(access.HelpList()[i]->HelpLines, c.help[i]) << c.name;
    // The flag follows the begin marker, not the entries: the last case has an empty HelpList and
    // still expects true.
    EXPECT_EQ(access.HelpAvailable(), QString::fromUtf8(c.lines).contains(Q("[BEGIN_diHELP]")))
        << c.name;
  }
}

TEST(ResultSections, ErrorHeaderPieces) {
  TFMLister access;
  access.ReadResultSections(Lines("[BEGIN_diERRORS]|701^1^404.51^12^.02^0|Text"));
  ASSERT_EQ(access.Errors().size(), 1u);
  const TFMErrorObj& e = *access.Errors()[0];
  EXPECT_EQ(e.ErrorNumber, Q("701"));
  EXPECT_EQ(e.FileNumber, Q("404.51"));
  EXPECT_EQ(e.IENS, Q("12"));  // as the server wrote it
  EXPECT_EQ(e.FieldNumber, Q(".02"));
}

// A second read appends to the help list instead of replacing it. ClearErrors empties that list
// too but leaves the flag set, so HelpAvailable can be true with no entries left.
TEST(ResultSections, HelpAccumulatesAndStaysAvailable) {
  TFMLister access;
  access.ReadResultSections(Lines("[BEGIN_diHELP]|1^.01^?^1|One|[END_diHELP]"));
  access.ReadResultSections(Lines("[BEGIN_diHELP]|1^.02^?^1|Two|[END_diHELP]"));
  ASSERT_EQ(access.HelpList().size(), 2u);
  EXPECT_EQ(access.HelpList()[1]->FieldNumber, Q(".02"));
  access.ClearErrors();
  EXPECT_TRUE(access.HelpList().empty());
  EXPECT_TRUE(access.HelpAvailable());
}

class ChecksTest : public BrokerTest {};

TEST_F(ChecksTest, NoBrokerLink) {
  TFMGets gets;
  gets.setObjectName(Q("getTeam"));
  try {
    gets.GetData();
    FAIL() << "no exception";
  } catch (const ENoBrokerLink& e) {
    EXPECT_EQ(e.Message(), Q("\"getTeam\" is not associated with a Broker link.\r\n"
                             "Please contact developer for assistance"));
  }
  // A broker that goes away is dropped.
  auto gone = std::make_unique<TRPCBroker>();
  gets.setRPCBroker(gone.get());
  gone.reset();
  EXPECT_EQ(gets.RPCBroker(), nullptr);
}

TEST_F(ChecksTest, CheckBrokerLinkPreparesTheBroker) {
  TFMLister lister;
  lister.setRPCBroker(broker.get());
  // Both flags start false so that the true values below can only come from CheckBrokerLink.
  broker->setClearResults(false);
  broker->setClearParameters(false);
  EXPECT_TRUE(lister.CheckBrokerLink());
  EXPECT_TRUE(broker->ClearResults());
  EXPECT_TRUE(broker->ClearParameters());
  EXPECT_EQ(broker->RpcVersion(), Q("1"));
}

// The checks do not stop at the first gap; a later failure replaces an earlier one. A new TFMGets
// lacks both file number and IENS and reports the IENS; once that is set, the file number comes
// through. Reordering the checks would change these texts.
TEST_F(ChecksTest, MissingPropertiesNameTheLastFailingOne) {
  auto named = [&](TFMAccess& c) {
    c.setObjectName(Q("cmp"));
    c.setRPCBroker(broker.get());
  };
  auto message = [](TFMAccess& c) {
    try {
      c.CheckRequiredProperties();
    } catch (const EMissingProp& e) {
      return e.Message();
    }
    return Q("(passed)");
  };
  TFMGets gets;
  named(gets);
  EXPECT_EQ(message(gets), Q("cmp Record Number (IENS) is not initialized"));
  gets.SetIENS(Q("1"));
  EXPECT_EQ(message(gets), Q("cmp File Number is not initialized"));
  gets.FileNumber = Q("404.51");
  EXPECT_EQ(message(gets), Q("(passed)"));

  TFMValidator validator;
  named(validator);
  validator.FileNumber = Q("404.51");
  EXPECT_EQ(message(validator), Q("cmp Field Number is not initialized"));
  TFMHelp help;
  named(help);
  help.FieldNumber = Q(".01");
  EXPECT_EQ(message(help), Q("cmp File Number is not initialized"));
  TFMFinder finder;
  named(finder);
  finder.FileNumber = Q("404.51");
  EXPECT_EQ(message(finder), Q("cmp Value is not initialized"));
  TFMFindOne one;
  named(one);
  EXPECT_EQ(message(one), Q("cmp Value is not initialized"));
  TFMLister lister;
  named(lister);
  EXPECT_EQ(message(lister), Q("cmp File Number is not initialized"));
  TFMFiler filer;
  named(filer);
  EXPECT_EQ(message(filer), Q("(passed)"));
}

TEST_F(ChecksTest, HelpParameters) {
  TFMHelp help;
  help.setRPCBroker(broker.get());
  help.FileNumber = Q("404.51");
  help.FieldNumber = Q(".01");
  help.BuildParams();
  // The test sets no flags, so the ? is the component's own default.
  EXPECT_EQ(help.HelpFlags, Q("?"));
  EXPECT_EQ(broker->RemoteProcedure(), Q("DDR GET DD HELP"));
  EXPECT_EQ(ListEntries(*broker, 0), (Entries{{Q("\"FILE\""), Q("404.51")},
                                              {Q("\"FIELD\""), Q(".01")},
                                              {Q("\"FLAGS\""), Q("?")}}));
}

}  // namespace
