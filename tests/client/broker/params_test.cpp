// TParams, TParamRecord and TMult: growth, order, case, copies, the missing-subscript text and
// what the message builder makes of them; the character set their text travels in.
#include <gtest/gtest.h>

#include <stdexcept>

#include "client/broker/broker.h"
#include "client/broker/wire_text.h"
#include "common/wire.h"
#include "tests/client/broker/qt_print.h"
#include "tests/client/broker/temp_settings.h"

namespace {

// The path of a real call up to the bytes: WireParams prepares and checks the parameters, then
// BuildCall puts them in a message.
std::string Built(const QString& procedure, const QString& version, TParams& params) {
  return zepa::wire::BuildCall(procedure.toStdString(), version.toStdString(), params.WireParams());
}

TEST(TParams, ReadingPastTheEndGrowsWithUndefinedSlotsThatAreNotSent) {
  TParams params;
  // Asking an empty list for index 3 creates slots 0 to 3, hence the count of 4 below.
  params[3].setKind(TParamType::literal);
  params[3].setValue("500");
  EXPECT_EQ(params.Count(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(params[i].Kind(), TParamType::undefined);
  // Only the literal travels: the same bytes as a call with it alone.
  EXPECT_EQ(Built("XUS DIVISION SET", "0", params),
            std::string("00053|\x01"
                        "000045007XWB;;;;000300XUS DIVISION SET^000070040500"));
  EXPECT_THROW(params[-1], std::out_of_range);
}

// Each text in the list data follows its length in three digits: 006 for "ROOT" with its quotes,
// 013 for ^SCTM(404.57, and 002 for 12. A closing 000 ends the list.
TEST(TParams, ListParameterIsPreparedAsSent) {
  TParams params;
  params[0].setKind(TParamType::list);
  params[0].Mult().setItem("\"ROOT\"", "^SCTM(404.57,");
  params[0].Mult().setItem("\"IEN\"", "12");
  EXPECT_EQ(Built("SC DELETE ENTRY", "209", params),
            std::string("00094|\x03"
                        "20900043007XWB;;;;000281SC DELETE ENTRY^000060032.x"
                        "006\"ROOT\"013^SCTM(404.57,005\"IEN\"00212000"));
  // Building writes to the parameter itself: a list's value is ".x" afterwards.
  EXPECT_EQ(params[0].Value(), ".x");

  TParams withEmpty;
  withEmpty[0].setKind(TParamType::list);
  // An empty list value is sent as the single character 0x01, and the entry itself holds that
  // character after the build.
  withEmpty[0].Mult().setItem("A", "");
  withEmpty[1].setKind(TParamType::list);  // no entries: no list data at all
  std::string built = Built("X", "0", withEmpty);
  // The tail is 001A, then 001 with the 0x01 byte, then the closing 000: 4 + 4 + 3 = 11 bytes.
  // Nothing follows for the second list. The literal is split after \x01 because the escape would
  // otherwise take in the zeros as hex digits.
  EXPECT_EQ(built.substr(built.size() - 11), std::string("001A001\x01"
                                                         "000",
                                                         11));
  EXPECT_EQ(withEmpty[0].Mult().Item("A"), QString(QChar(1)));
}

TEST(TParams, UnsendableCharacterIsRefusedNamingTheParameter) {
  struct Case {
    QString subscript, value, error;
  } cases[] = {
      {"K", QString::fromUtf8("ab\u2192"),
       QString::fromUtf8("Param[1].Mult[K] holds \"\u2192\", a character the server's character "
                         "set (Windows-1252) does not have")},
      {QString::fromUtf8("\u0394"), "v",
       QString::fromUtf8("Param[1].Mult[\u0394] subscript holds \"\u0394\", a character the "
                         "server's character set (Windows-1252) does not have")},
      {"K", QString("a") + QChar(0) + "b",
       "Param[1].Mult[K] holds a 0x00 character, which cannot be sent"},
  };
  for (const Case& c : cases) {
    TParams params;
    // Slot 0 stays undefined and would not be sent, yet the error says Param[1]: it names the
    // caller's index, not the place in the message.
    params[1].setKind(TParamType::list);
    params[1].Mult().setItem(c.subscript, c.value);
    try {
      // The refusal comes from WireParams, before any message is built.
      params.WireParams();
      ADD_FAILURE() << "accepted";
    } catch (const EBrokerError& e) {
      EXPECT_EQ(e.ErrorCode(), 10022);
      EXPECT_EQ(e.FunctionText(), c.error);
    }
  }
}

// Text maps to and from Windows-1252: every byte but 0x00 comes back as it went (the five bytes
// the set leaves unassigned included), the typographic bytes read as their characters, and a
// character outside the set has no bytes.
TEST(WireText, Windows1252BothWays) {
  std::string every;
  for (int b = 1; b < 256; ++b) every += char(b);
  QString text = zepa::broker::FromWire(every);
  EXPECT_EQ(zepa::broker::WireBytes(text), every);
  const struct {
    unsigned char byte;
    char16_t character;
  } known[] = {{0x41, u'A'},      {0x80, u'\u20ac'}, {0x81, u'\u0081'}, {0x85, u'\u2026'},
               {0x93, u'\u201c'}, {0x96, u'\u2013'}, {0x9f, u'\u0178'}, {0xe9, u'\u00e9'}};
  for (const auto& k : known) {
    // The string starts with byte 1, so byte k stands at index k - 1: 0x80, which is 128, at 127.
    EXPECT_EQ(text.at(k.byte - 1).unicode(), k.character) << int(k.byte);
    EXPECT_EQ(zepa::broker::WireBytes(QString(QChar(k.character))), std::string(1, char(k.byte)));
  }
  // A single typographic byte is found wherever it stands among plain ones.
  for (size_t at = 0; at < 20; ++at) {
    std::string bytes(20, 'a');
    bytes[at] = char(0x80);
    EXPECT_EQ(zepa::broker::FromWire(bytes).at(qsizetype(at)), QChar(0x20ac)) << at;
  }
  // U+0080 has no byte because 0x80 stands for the euro sign. U+0081 above does have one, as byte
  // 0x81 is unassigned and maps to the character of the same number.
  for (char16_t outside : {u'\u0080', u'\u0100', u'\u2192', u'\uffff'})
    EXPECT_EQ(zepa::broker::WireBytes(QString(QChar(outside))), std::nullopt) << int(outside);
}

TEST(TParams, AssignCopiesEveryEntrySoTheCopyIsIndependent) {
  TParams source;
  source[0].setKind(TParamType::reference);
  source[0].setValue("DUZ");
  source[2].setKind(TParamType::list);
  source[2].Mult().setItem("\"FILE\"", "404.51");
  TParams copy;
  // Makes eight slots, so the count of 3 below shows that Assign replaces the old entries and does
  // not merge into them.
  copy[7].setValue("dropped by the assign");
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy[0].Kind(), TParamType::reference);
  EXPECT_EQ(copy[0].Value(), "DUZ");
  // The gap in the source is copied as a gap, which keeps the list at index 2.
  EXPECT_EQ(copy[1].Kind(), TParamType::undefined);
  // One changed entry and one new one: neither may show in the source, neither as a value nor in
  // its count.
  copy[2].Mult().setItem("\"FILE\"", "changed");
  copy[2].Mult().setItem("NEW", "1");
  EXPECT_EQ(source[2].Mult().Item("\"FILE\""), "404.51");
  EXPECT_EQ(source[2].Mult().Count(), 1);
}

TEST(TMult, SubscriptsIgnoreCaseAndKeepFirstOrder) {
  TMult m;
  m.setItem("A", "1");
  m.setItem("b", "2");
  // Finds the entry written as "A" and replaces its value, so no third entry appears.
  m.setItem("a", "3");
  EXPECT_EQ(m.Count(), 2);
  EXPECT_EQ(m.Item("A"), "3");
  EXPECT_EQ(m.First(), "A");  // the spelling of the first write stays
  // Positions count from 0 and ignore case as well; -1 means the subscript is not there.
  EXPECT_EQ(m.Position("B"), 1);
  EXPECT_EQ(m.Position("c"), -1);
}

TEST(TMult, OrderWalksTheListBothWays) {
  TMult m;
  for (const char* s : {"x", "y", "z"}) m.setItem(s, "v");
  // From an empty subscript a positive direction gives the first entry, and zero or a negative one
  // the last. From a subscript in the list, 1 gives the next and -1 the one before, while 0 gives
  // nothing. Stepping past either end, or starting from a subscript that is not there, gives an
  // empty text.
  struct {
    QString from;
    int direction;
    QString expected;
  } cases[] = {
      {"", 1, "x"},   {"", 5, "x"}, {"", 0, "z"},  {"", -1, "z"}, {"x", 1, "y"},
      {"Y", -1, "x"}, {"z", 1, ""}, {"x", -1, ""}, {"y", 0, ""},  {"missing", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.Order(c.from, c.direction), c.expected)
        << c.from.toStdString() << " " << c.direction;
  TMult empty;
  EXPECT_EQ(empty.First(), "");
  EXPECT_EQ(empty.Last(), "");
}

TEST(TMult, AssignFromLinesNumbersTheSubscripts) {
  TMult m;
  // Must be gone afterwards, since Assign replaces the list. The new subscripts are the line
  // numbers from 0, as text.
  m.setItem("old", "gone");
  m.Assign(QStringList{"a", "b", "c"});
  EXPECT_EQ(m.Count(), 3);
  EXPECT_EQ(m.First(), "0");
  EXPECT_EQ(m.Order("0", 1), "1");
  EXPECT_EQ(m.Last(), "2");
  EXPECT_EQ(m.Item("2"), "c");
  EXPECT_EQ(m.Position("old"), -1);
}

// Returns the text of the error a missing subscript raises. EBrokerError has a handler and a
// result of its own, so a test fails visibly if the lookup raises that instead of
// std::out_of_range.
QString MissingText(TMult& m, const QString& subscript) {
  try {
    m.Item(subscript);
  } catch (const EBrokerError&) {
    return "EBrokerError";
  } catch (const std::out_of_range& e) {
    return QString::fromStdString(e.what());
  }
  return "no error";
}

TEST(TMult, MissingSubscriptNamesTheList) {
  // Declared before the brokers, because creating one reads the settings store and writes defaults
  // back to it.
  TemporarySettings settings;
  TRPCBroker named;
  named.setObjectName("RPCBroker1");
  // The text begins with the broker's object name, or TRPCBroker_instance when it has none, and
  // goes on with the parameter's index and the subscript as the caller gave it.
  EXPECT_EQ(MissingText(named.Param()[0].Mult(), "X"),
            "RPCBroker1.Param[0].Mult[X]\r\nis undefined");
  TRPCBroker unnamed;
  EXPECT_EQ(MissingText(unnamed.Param()[2].Mult(), "\"IEN\""),
            "TRPCBroker_instance.Param[2].Mult[\"IEN\"]\r\nis undefined");
  // A list that belongs to no broker has no owner or index to name, so the text starts with
  // TMult_instance.
  TMult loose;
  EXPECT_EQ(MissingText(loose, "X"), "TMult_instance[X]\r\nis undefined");
}

}  // namespace
