// TRPCBroker without a server: start values, setter rules, the keep-alive interval rule, the
// division items and the client's piece routine.
#include <gtest/gtest.h>

#include "client/broker/broker.h"
#include "client/broker/config/settings.h"
#include "client/broker/piece.h"
#include "client/broker/signon.h"
#include "tests/client/broker/qt_print.h"
#include "tests/client/broker/temp_settings.h"

using namespace zepa::settings;

namespace {

// googletest builds a new fixture for each test, so every test starts with an empty settings
// folder, in place before its body constructs a broker.
class BrokerUnit : public ::testing::Test {
 protected:
  TemporarySettings settings_;
};

TEST_F(BrokerUnit, StartValuesComeFromTheMachineStoreAndDefaultsAreWrittenBack) {
  {
    TRPCBroker b;  // a fresh store: every value missing
    EXPECT_TRUE(b.ClearParameters());
    EXPECT_TRUE(b.ClearResults());
    EXPECT_EQ(b.Server(), "BROKERSERVER");
    EXPECT_EQ(b.ListenerPort(), 9200);
    // Read from the store itself, since the getters above would pass even if the defaults were
    // never saved.
    EXPECT_EQ(ReadOnly(Root::Machine, kBrokerKey, "ListenerPort"), "9200");
    EXPECT_EQ(ReadOnly(Root::Machine, kBrokerKey, "Server"), "BROKERSERVER");
    EXPECT_EQ(b.RpcVersion(), "0");
    EXPECT_EQ(b.TimeLimit(), 30);
    EXPECT_TRUE(b.KernelLogIn());
    EXPECT_EQ(b.ShowErrorMsgs(), semRaise);
    EXPECT_EQ(b.KeepAliveInterval(), 81000);
    EXPECT_FALSE(b.Connected());
  }
  Write(Root::Machine, kBrokerKey, "ClearParameters", "0");
  Write(Root::Machine, kBrokerKey, "ClearResults", "0");
  Write(Root::Machine, kBrokerKey, "Server", "orvik.example");
  Write(Root::Machine, kBrokerKey, "ListenerPort", "9300");
  // Stored values are taken up at construction, so the changed ones need a second broker to show.
  TRPCBroker b;
  EXPECT_FALSE(b.ClearParameters());
  EXPECT_FALSE(b.ClearResults());
  EXPECT_EQ(b.Server(), "orvik.example");
  EXPECT_EQ(b.ListenerPort(), 9300);
}

TEST_F(BrokerUnit, SetterRules) {
  TRPCBroker b;
  b.setTimeLimit(10);
  // 30 is both the start value and the floor, so this holds whether 10 is ignored or raised.
  EXPECT_EQ(b.TimeLimit(), 30);
  b.setTimeLimit(45);
  EXPECT_EQ(b.TimeLimit(), 45);

  // Text that is too long is cut to its limit without an error: 100 characters for the procedure,
  // 255 for the version and the server.
  b.setRemoteProcedure(QString(120, 'P'));
  EXPECT_EQ(b.RemoteProcedure().size(), 100);
  b.setRpcVersion(QString(300, 'V'));
  EXPECT_EQ(b.RpcVersion().size(), 255);
  b.setServer(QString(300, 's'));
  EXPECT_EQ(b.Server().size(), 255);

  // Switched off first so that the later true is a real change; no call is made in between that
  // could do the clearing instead.
  b.setClearParameters(false);
  b.Param()[0].setValue("kept");
  b.setClearParameters(true);  // clears at once
  EXPECT_EQ(b.Param().Count(), 0);
  b.setClearResults(false);
  b.setResults({"a", "b"});
  EXPECT_EQ(b.Results(), QStringList({"a", "b"}));
  b.setClearResults(true);
  EXPECT_TRUE(b.Results().isEmpty());
}

TEST_F(BrokerUnit, KeepAliveIntervalRule) {
  // The interval in milliseconds is 45% of the seconds given: 300 * 450 = 135000. 15 is the
  // smallest value taken; 14, empty text and text that is no number give 81000, the same as 180
  // does.
  const std::pair<const char*, int> cases[] = {{"14", 81000}, {"180", 81000}, {"300", 135000},
                                               {"15", 6750},  {"", 81000},    {"x", 81000}};
  for (auto [line0, interval] : cases) {
    // A new broker for each case, so no interval carries over from the case before.
    TRPCBroker b;
    zepa::broker::ApplyBrokerInfo(b, line0);
    EXPECT_EQ(b.KeepAliveInterval(), interval) << line0;
  }
}

TEST_F(BrokerUnit, DivisionItemsAreSortedWithTheDefaultFound) {
  // The first line is the count; in the others, piece 2 is the name, piece 3 the station and a 1
  // in piece 4 marks the default. ANNEX has no piece 4 and is still listed. Sorted by station, 499
  // comes first, which puts the default 500 at index 1.
  auto choices = zepa::broker::DivisionItems(
      {"3", "11^ZEPA NORTH^501^0", "10^ZEPA MAIN^500^1", "12^ANNEX^499"});
  EXPECT_EQ(choices.items, QStringList({"(499) ANNEX", "(500) ZEPA MAIN", "(501) ZEPA NORTH"}));
  EXPECT_EQ(choices.defaultIndex, 1);
  EXPECT_EQ(zepa::broker::StationOf("(500) ZEPA MAIN"), "500");
  EXPECT_EQ(zepa::broker::DivisionItems({"0"}).items, QStringList());
  // A count larger than the lines that follow does not read past them.
  EXPECT_EQ(zepa::broker::DivisionItems({"5", "1^A^1^0"}).items.size(), 1);
}

}  // namespace

TEST(ClientPiece, CountsFromOneAndGivesNothingOutsideTheLine) {
  // An empty piece and one outside the line both give empty text, so a caller cannot tell "a^^c"
  // piece 2 from "a^b^c" piece 4. A line without a ^ is all piece 1.
  struct Case {
    const char* line;
    int n;
    const char* piece;
  } cases[] = {{"a^b^c", 1, "a"}, {"a^b^c", 3, "c"}, {"a^b^c", 4, ""},  {"a^b^c", 0, ""},
               {"a^b^c", -1, ""}, {"a^^c", 2, ""},   {"abc", 1, "abc"}, {"", 1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(zepa::Piece(QString::fromLatin1(c.line), c.n), QString::fromLatin1(c.piece))
        << c.line << " piece " << c.n;
}
