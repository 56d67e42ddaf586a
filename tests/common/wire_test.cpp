/*
 * Checks the wire format from both ends. What the builders write is compared byte for byte, then
 * prefixed with kEnvelope, which they leave out, and handed to ParseFrame, whose message variant
 * must hold the same fields. The refusal tests expect LimitError from BuildCall for values that do
 * not fit, and an Error status from ParseFrame for lengths that contradict each other. Replies
 * travel the other way, from BuildReply into a ReplyReader fed in chunks.
 */
#include "common/wire.h"

#include <gtest/gtest.h>

using namespace zepa::wire;
using namespace std::string_literals;

namespace {

struct Example {
  const char* name;
  std::string procedure, version;
  std::vector<Param> params;
  std::string want;  // the message proper, after the envelope
};

// Lengths nest from the outside in. In "division set" the parameter is 004 + "0500", the kind
// digit 0 and three characters; 00007 covers it, 00030 adds the flag, name and "^", 00045 adds the
// ten header characters and a length, and 00053 adds the version field. The literals are split
// after \x escapes because a hex escape swallows every hex digit that follows it.
std::vector<Example> WorkedExamples() {
  Param lit{Kind::Literal, "500", {}};
  // List entries travel after the call string: "delete entry" has 43 characters in the string and
  // 41 of list data up to the closing 000, and only the total of 94 counts both.
  Param list{Kind::List, "", {{"\"ROOT\"", "^SCTM(404.57,"}, {"\"IEN\"", "12"}}};
  return {
      {"signon setup",
       "XUS SIGNON SETUP",
       "0",
       {},
       "00046|\x01"
       "000038007XWB;;;;000230XUS SIGNON SETUP^00000"s},
      {"division set",
       "XUS DIVISION SET",
       "0",
       {lit},
       "00053|\x01"
       "000045007XWB;;;;000300XUS DIVISION SET^000070040500"s},
      {"delete entry",
       "SC DELETE ENTRY",
       "209",
       {list},
       "00094|\x03"
       "20900043007XWB;;;;000281SC DELETE ENTRY^000060032.x"
       "006\"ROOT\"013^SCTM(404.57,005\"IEN\"00212000"s},
      {"keep-alive",
       "XWB IM HERE",
       "1.106",
       {},
       "00045|\x05"
       "1.10600033007XWB;;;;000180XWB IM HERE^00000"s},
  };
}

}  // namespace

TEST(Wire, WorkedExamplesByteForByte) {
  for (const auto& ex : WorkedExamples()) {
    EXPECT_EQ(BuildCall(ex.procedure, ex.version, ex.params), ex.want) << ex.name;
  }
}

TEST(Wire, ServerParsesWorkedExamplesBack) {
  for (const auto& ex : WorkedExamples()) {
    std::string frame = std::string(kEnvelope) + ex.want;
    FrameResult r = ParseFrame(frame);
    // ASSERT stops here on a bad status, since std::get throws when the variant holds another
    // type.
    ASSERT_EQ(r.status, FrameResult::Complete) << ex.name << ": " << r.error;
    EXPECT_EQ(r.consumed, frame.size());
    const Call& call = std::get<Call>(r.message);
    EXPECT_EQ(call.procedure, ex.procedure);
    EXPECT_EQ(call.version, ex.version);
    ASSERT_EQ(call.params.size(), ex.params.size()) << ex.name;
    for (size_t i = 0; i < call.params.size(); ++i) {
      EXPECT_EQ(call.params[i].kind, ex.params[i].kind);
      EXPECT_EQ(call.params[i].list, ex.params[i].list);
      // A list parameter carries the marker ".x" on the wire instead of its value, so only its
      // entries are compared.
      if (ex.params[i].kind != Kind::List) {
        EXPECT_EQ(call.params[i].value, ex.params[i].value);
      }
    }
  }
}

TEST(Wire, ParameterRules) {
  // Undefined parameters close up; an empty list sends no list data, not even "000";
  // an empty version goes out as "0".
  std::vector<Param> params = {
      {Kind::Undefined, "skip", {}}, {Kind::Reference, "DUZ", {}}, {Kind::List, "", {}}};
  // The flag before the name is still 1 for an empty list, and 00013 covers just the two
  // parameters sent, 7 + 6 characters.
  std::string msg = BuildCall("P", "", params);
  EXPECT_EQ(msg,
            "00044|\x01"
            "000036007XWB;;;;000211P^000130041DUZ0032.x"s);
  FrameResult r = ParseFrame(std::string(kEnvelope) + msg);
  ASSERT_EQ(r.status, FrameResult::Complete) << r.error;
  const Call& call = std::get<Call>(r.message);
  ASSERT_EQ(call.params.size(), 2u);
  EXPECT_EQ(call.params[0].kind, Kind::Reference);
  EXPECT_EQ(call.params[0].value, "DUZ");
  EXPECT_TRUE(call.params[1].list.empty());
}

TEST(Wire, AnnouncementAndBye) {
  std::string a = BuildAnnouncement("10.1.2.3", 1075, "WS01");
  EXPECT_EQ(a,
            "00042|\x05"
            "1.10800030TCPconnect^10.1.2.3^1075^WS01^"s);
  FrameResult r = ParseFrame(std::string(kEnvelope) + a);
  ASSERT_EQ(r.status, FrameResult::Complete) << r.error;
  const auto& ann = std::get<Announcement>(r.message);
  EXPECT_EQ(ann.address, "10.1.2.3");
  EXPECT_EQ(ann.port, 1075u);
  EXPECT_EQ(ann.host, "WS01");

  // The bye has no version field: 00010 counts the inner length 00005 plus the five characters of
  // #BYE#.
  EXPECT_EQ(ByeMessage(), "0001000005#BYE#");
  r = ParseFrame(std::string(kEnvelope) + ByeMessage());
  ASSERT_EQ(r.status, FrameResult::Complete);
  EXPECT_TRUE(std::holds_alternative<Bye>(r.message));
}

TEST(Wire, RefusesWhatWouldBeCorrupted) {
  // Three digits hold at most 999. A literal of 999 characters fails because its kind digit makes
  // 1000, while list values and subscripts carry no kind digit and are tried at 1000.
  struct Case {
    const char* name;
    std::vector<Param> params;
    const char* names;  // text the error must carry
  } cases[] = {
      {"long literal", {{Kind::Literal, std::string(999, 'x'), {}}}, "Param[0]"},
      {"nul in value", {{Kind::Literal, "a"s + '\0' + "b", {}}}, "Param[0]"},
      {"long list value",
       {{Kind::Literal, "ok", {}}, {Kind::List, "", {{"\"A\"", std::string(1000, 'v')}}}},
       "Param[1].Mult[\"A\"]"},
      {"long subscript", {{Kind::List, "", {{std::string(1000, 's'), "v"}}}}, "subscript"},
  };
  for (const auto& c : cases) {
    try {
      BuildCall("P", "0", c.params);
      ADD_FAILURE() << c.name << " was built";
    } catch (const LimitError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
  // 998 characters plus the kind digit is the largest value that fits.
  EXPECT_NO_THROW(BuildCall("P", "0", {{Kind::Literal, std::string(998, 'x'), {}}}));
  // Too much list data for the five-digit total length.
  std::vector<std::pair<std::string, std::string>> big;
  // Each value fits its own length, so only the sum can fail: 200 values of 990 make 198,000
  // characters, past 99,999.
  for (int i = 0; i < 200; ++i) big.emplace_back(std::to_string(i), std::string(990, 'v'));
  EXPECT_THROW(BuildCall("P", "0", {{Kind::List, "", big}}), LimitError);
}

TEST(Wire, ParserRefusesLyingFrames) {
  std::string good = std::string(kEnvelope) + BuildCall("XWB IM HERE", "1.106", {});
  // A cut frame contradicts nothing yet, so every proper prefix, the empty one included, must ask
  // for more.
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_EQ(ParseFrame(good.substr(0, cut)).status, FrameResult::NeedMore) << cut;
  // The outer length is computed correctly here, so the frame is whole and a bad inner length must
  // give Error; waiting for more bytes could not mend it.
  auto frame = [](const std::string& body) {
    return std::string(kEnvelope) + T5(body.size()) + body;
  };
  // Text appended to this body lands after the call string, where list data belongs.
  auto call_body = [](const std::string& a) { return V("0") + L5(std::string(kHeader) + L5(a)); };
  struct Case {
    const char* name;
    std::string frame;
  } cases[] = {
      {"wrong envelope", "{XWX}00010"},
      {"letters for a length", "{XWB}0004x"},
      {"inner length past frame", frame(V("0") + "99999abcd")},
      {"parameter past string", frame(call_body("0P^" + L5("009xx")))},
      {"unterminated list", frame(call_body("1P^" + L5("0032.x")) + "003abc")},
      {"list data left over", frame(call_body("0P^" + L5("")) + "000")},
      {"not bye", "{XWB}0001000005#HI!#"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseFrame(c.frame).status, FrameResult::Error) << c.name;
}

TEST(Wire, ReplyReaderJoinsChunks) {
  std::string reply = BuildReply("line1\r\nline2", "", "app");
  // Fed in one piece or byte by byte, the reader gives the same result.
  for (size_t step : {reply.size(), size_t{1}, size_t{3}}) {
    ReplyReader r;
    // substr clips the last chunk when the step does not divide the reply evenly.
    for (size_t i = 0; i < reply.size(); i += step) r.Feed(std::string_view(reply).substr(i, step));
    ASSERT_TRUE(r.done()) << step;
    EXPECT_EQ(r.data(), "line1\r\nline2");
    EXPECT_EQ(r.application(), "app");
    EXPECT_TRUE(r.security().empty());
  }
  // The first 0x04 ends the reply; what follows it in the chunk is left for the caller.
  ReplyReader r;
  EXPECT_EQ(r.Feed("\x00\x00"
                   "ab\x04"s +
                   "\x00\x00"
                   "cd\x04"),
            5u);
  EXPECT_TRUE(r.done());
  EXPECT_EQ(r.data(), "ab");
  EXPECT_EQ(BuildErrorReply("oops"), "\x00\x00\x18oops\x04"s);
}
