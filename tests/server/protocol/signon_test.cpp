// The sign-on procedures, answered as the client reads them.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "common/cipher.h"
#include "common/piece.h"
#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;
constexpr const char* kContext = "SCMC ZEPA GUI WORKSTATION";

wire::Param Enciphered(std::string_view text) {
  return Literal(Encipher(text));
}

// Each code is enciphered by itself and the carets between them are added in clear. The
// confirmation is a parameter of its own so that a test can make it differ from the new code.
wire::Param CvcCodes(std::string_view current, std::string_view neu, std::string_view confirm) {
  return Literal(Encipher(current) + "^" + Encipher(neu) + "^" + Encipher(confirm));
}

// A server of its own for tests that change accounts or the lock-out state.
class SignOnTest : public ::testing::Test {
 protected:
  // One server serves all the tests of this fixture, so they must leave no failed sign-ons and no
  // changed codes behind. Tests that do either start their own ServerProcess under TEST.
  static void SetUpTestSuite() { server_ = std::make_unique<ServerProcess>(); }
  static void TearDownTestSuite() { server_.reset(); }
  static const SeededUser& User(std::string_view name) { return server_->user(name); }
  static unsigned short Port() { return server_->port(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(SignOnTest, SignonSetupNamesTheServerAndTellsWhetherSignedOn) {
  RawSession s(Port());
  Lines before = s.Lines("XUS SIGNON SETUP");
  // Six lines is the answer without single sign-on; a server started with proxies adds their names
  // from the seventh line on and puts "-1" in the sixth.
  ASSERT_EQ(before.size(), 6u);
  EXPECT_FALSE(before[0].empty());
  EXPECT_EQ(before[3], std::to_string(Port()));
  EXPECT_EQ(before[5], "0");
  s.SignOn(User("ZEPA,ADMIN"));
  EXPECT_EQ(s.Lines("XUS SIGNON SETUP").at(5), "1");
}

TEST_F(SignOnTest, IntroductionHoldsAWebAddress) {
  RawSession s(Port());
  Lines intro = s.Lines("XUS INTRO MSG");
  EXPECT_GT(intro.size(), 1u);
  EXPECT_NE(Join(intro, "\n").find("https://"), std::string::npos);
}

TEST_F(SignOnTest, ValidCodesSignOnWithTheUserNumberAndPostSignOnMessages) {
  RawSession admin(Port());
  Lines a = admin.SignOn(User("ZEPA,ADMIN"));
  // The lines of a sign-on answer: user number ("0" when not signed on), lock-out flag, flag for a
  // verify code that must be changed, reason of a refusal, failures still allowed, and the number
  // of message lines that follow. With no messages that makes 6 lines; the clerk's 2 messages make
  // 8.
  ASSERT_EQ(a.size(), 6u);
  EXPECT_GT(std::stoi(a[0]), 0);
  EXPECT_EQ(a[1], "0");
  EXPECT_EQ(a[2], "0");
  EXPECT_EQ(a[5], "0");

  RawSession clerk(Port());
  const SeededUser& u = User("ZEPA,CLERK");
  Lines c = clerk.SignOn(u);  // codes are compared in capitals
  ASSERT_EQ(c.size(), 8u);
  EXPECT_NE(c[0], a[0]);
  EXPECT_EQ(c[5], "2");
  EXPECT_FALSE(c[6].empty());
  EXPECT_FALSE(c[7].empty());
  EXPECT_EQ(clerk.Lines("XUS GET USER INFO").at(0), c[0]);
}

TEST_F(SignOnTest, CodesAreComparedInCapitals) {
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char may be negative.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  RawSession s(Port());
  const SeededUser& u = User("ZEPA,ADMIN");
  EXPECT_NE(s.SignOn(lower(u.access), lower(u.verify)).at(0), "0");
}

TEST_F(SignOnTest, UserInfoDivisionsAndTheirChoice) {
  RawSession clerk(Port());
  clerk.SignOn(User("ZEPA,CLERK"));
  Lines divisions = clerk.Lines("XUS DIVISION GET");
  // The first line is the count and one line follows for each division, so 2 divisions make 3
  // lines. Pieces are numbered from 1: the second is the name, the third the station number that
  // "XUS DIVISION SET" takes, and a fourth of "1" marks the default.
  ASSERT_EQ(divisions.size(), 3u);
  EXPECT_EQ(divisions[0], "2");
  EXPECT_EQ(Piece(divisions[1], "^", 2), "ZEPA MEDICAL CENTER");
  EXPECT_EQ(Piece(divisions[1], "^", 3), "500");
  EXPECT_EQ(Piece(divisions[1], "^", 4), "1");
  EXPECT_EQ(Piece(divisions[2], "^", 2), "ZEPA EAST CLINIC");
  EXPECT_EQ(Piece(divisions[2], "^", 3), "501");
  EXPECT_NE(Piece(divisions[2], "^", 4), "1");

  Lines info = clerk.Lines("XUS GET USER INFO");
  ASSERT_EQ(info.size(), 8u);
  EXPECT_EQ(info[1], "ZEPA,CLERK");
  EXPECT_EQ(info[3], Piece(divisions[1], "^", 1) + "^ZEPA MEDICAL CENTER^500");  // the default
  EXPECT_GT(std::stoi(info[7]), 0);

  EXPECT_EQ(clerk.Lines("XUS DIVISION SET", {Literal("501")}), Lines{"1"});
  EXPECT_EQ(Piece(clerk.Lines("XUS GET USER INFO").at(3), "^", 3), "501");
  // A division the user does not have is refused with "0", and the earlier choice of 501 must
  // survive the refusal, as the next line checks.
  EXPECT_EQ(clerk.Lines("XUS DIVISION SET", {Literal("999")}), Lines{"0"});
  EXPECT_EQ(Piece(clerk.Lines("XUS GET USER INFO").at(3), "^", 3), "501");

  RawSession admin(Port());
  admin.SignOn(User("ZEPA,ADMIN"));
  EXPECT_EQ(admin.Lines("XUS DIVISION GET"), Lines{"0"});
  // 500 exists, since the clerk has it, but this user has no divisions: the refusal shows that the
  // choice is checked against the user's own list.
  EXPECT_EQ(admin.Lines("XUS DIVISION SET", {Literal("500")}), Lines{"0"});
  EXPECT_EQ(admin.Lines("XUS GET USER INFO").at(3), "");

  // One division, not marked as the default, is no choice: the session is signed on to it.
  RawSession single(Port());
  single.SignOn(User("ZEPA,NOCONTEXT"));
  EXPECT_EQ(single.Lines("XUS DIVISION GET"), Lines{"0"});
  EXPECT_EQ(single.Lines("XUS GET USER INFO").at(3), "2^ZEPA EAST CLINIC^501");
  // Choosing the division the session already has is accepted, even though the list above offered
  // no choice.
  EXPECT_EQ(single.Lines("XUS DIVISION SET", {Literal("501")}), Lines{"1"});
}

TEST_F(SignOnTest, ContextIsOpenedOnlyWhenItExistsAndTheUserMayUseIt) {
  RawSession admin(Port());
  admin.SignOn(User("ZEPA,ADMIN"));
  EXPECT_EQ(admin.Lines("XWB CREATE CONTEXT", {Enciphered(kContext)}), Lines{"1"});
  EXPECT_EQ(admin.Lines("XWB CREATE CONTEXT", {Enciphered("")}), Lines{"1"});
  // Lines() throws on an error or a refusal, so getting this text back shows that the server sends
  // it as ordinary data in place of the "1".
  EXPECT_EQ(admin.Lines("XWB CREATE CONTEXT", {Enciphered("ZZ NOTHING")}),
            Lines{"The context 'ZZ NOTHING' does not exist on server."});

  RawSession other(Port());
  other.SignOn(User("ZEPA,NOCONTEXT"));
  // The administrator has just opened this context on the same server, so it exists and the
  // refusal can only concern this user.
  Lines refused = other.Lines("XWB CREATE CONTEXT", {Enciphered(kContext)});
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0], "1");
  EXPECT_FALSE(refused[0].empty());
}

TEST_F(SignOnTest, BrokerInfoAndKeepAlive) {
  RawSession s(Port());
  // The default idle limit in seconds; a server started with --idle-limit advertises that value
  // here instead.
  EXPECT_EQ(s.Lines("XWB GET BROKER INFO"), Lines{"180"});
  EXPECT_EQ(s.Lines("XWB IM HERE"), Lines{"1"});
  EXPECT_FALSE(s.Lines("XUS AV HELP").at(0).empty());
}

TEST(SignOnRefusals, WrongCodesAreRefusedWithTheServerText) {
  // Six refusals from one address could reach the default lock-out at the fifth, whose text would
  // then replace the one expected here.
  ServerProcess server({"--lockout-tries", "1000"});
  const SeededUser& u = server.user("ZEPA,ADMIN");
  struct Case {
    const char* name;
    wire::Param param;
  };
  // An unknown access code, a wrong verify code and a malformed parameter must all get the same
  // answer, so that it doesn't tell which part was wrong.
  std::vector<Case> cases = {
      {"wrong verify", Enciphered(u.access + ";" + u.verify + "X")},
      {"unknown access", Enciphered("NOBODY1;" + u.verify)},
      {"another user's verify", Enciphered(u.access + ";" + server.user("ZEPA,CLERK").verify)},
      {"no semicolon", Enciphered(u.access + u.verify)},
      {"empty", Enciphered(";")},
      {"not enciphered", Literal(u.access + ";" + u.verify)},
  };
  RawSession s(server.port());
  for (const Case& c : cases) {
    Lines r = s.Lines("XUS AV CODE", {c.param});
    ASSERT_EQ(r.size(), 6u) << c.name;
    EXPECT_EQ(r[0], "0") << c.name;
    EXPECT_EQ(r[1], "0") << c.name;
    EXPECT_EQ(r[2], "0") << c.name;
    EXPECT_EQ(r[3], "Not a valid ACCESS CODE/VERIFY CODE pair.") << c.name;
    // A filled security segment is a refusal of the call itself: the failed try has not left the
    // session signed on.
    EXPECT_FALSE(s.Call("XUS DIVISION GET").security.empty()) << c.name;
  }
}

TEST(SignOnCipher, TheServerUsesTheCipherTableItIsGiven) {
  // Any 20 rows of the right form will do: the built-in rows in reverse order.
  CipherTable::Rows rows;
  // With 20 rows, row 0 receives the built-in row 19 and row 19 the built-in row 0.
  for (int i = 0; i < CipherTable::kRows; ++i)
    rows[static_cast<size_t>(i)] = CipherTable::BuiltIn().row(CipherTable::kRows - 1 - i);
  CipherTable table(rows);
  std::string path = ::testing::TempDir() + "/zepa-cipher-" + std::to_string(getpid()) + ".txt";
  {
    std::ofstream out(path);
    for (const auto& row : rows) out << row << "\n";
  }
  ServerProcess server({"--cipher-table", path, "--lockout-tries", "1000"});
  // The file is removed before the first sign-on, so the test relies on the server having read the
  // table by the time the constructor returns.
  std::remove(path.c_str());
  const SeededUser& u = server.user("ZEPA,ADMIN");
  RawSession s(server.port());
  EXPECT_EQ(s.SignOn(u).at(0), "0");  // enciphered with the built-in table
  EXPECT_NE(s.Lines("XUS AV CODE", {Literal(Encipher(u.access + ";" + u.verify, table))}).at(0),
            "0");
}

TEST(SignOnRefusals, AFailedTryEndsAnEarlierSignOn) {
  ServerProcess server;
  RawSession s(server.port());
  s.SignOn(server.user("ZEPA,ADMIN"));
  // The failure must come in the same session: if the flag below stayed "1", whoever failed to
  // sign on would go on working as the earlier user.
  s.SignOn("NOBODY1", "NOBODY1X");
  EXPECT_EQ(s.Lines("XUS SIGNON SETUP").at(5), "0");
}

// The window's passing is tested on the lock-out's own clock; here the server's option sets
// how long the refusal lasts.
TEST(SignOnLockOut, FiveFailuresFromOneAddressLockItOutForTheWindow) {
  ServerProcess server({"--lockout-window", "120"});
  const SeededUser& admin = server.user("ZEPA,ADMIN");
  RawSession s(server.port());
  // A different access code each time keeps the count of any one account at 1, so it is the
  // address that reaches the limit. The failures still allowed go 4, 3, 2, 1, and the fifth try
  // locks.
  for (int i = 0; i < 4; ++i) {
    Lines failed = s.SignOn("NOBODY" + std::to_string(i), "WRONG123");
    EXPECT_EQ(failed.at(1), "0") << i;
    EXPECT_EQ(failed.at(4), std::to_string(4 - i)) << i;  // the failures still allowed
  }
  Lines fifth = s.SignOn("NOBODY9", "WRONG123");
  EXPECT_EQ(fifth.at(1), "1");
  EXPECT_EQ(fifth.at(3),
            "Too many failed sign-on attempts from this address. Try again in 2 minutes.");
  // Right codes are refused during the lock-out with the same flag and text as wrong ones, so the
  // answer does not reveal that they were right.
  Lines right = s.SignOn(admin);
  EXPECT_EQ(right.at(0), "0");
  EXPECT_EQ(right.at(1), "1");
  // Slightly less than 120 s may be left by now, yet the text must still say 2 minutes: the time
  // left can't be rounded down to whole minutes.
  EXPECT_EQ(right.at(3), fifth.at(3));

  RawSession elsewhere(server.port(), "127.0.0.3", "127.0.0.3");
  EXPECT_NE(elsewhere.SignOn(admin).at(0), "0");  // other addresses are not locked
}

TEST(SignOnLockOut, ASuccessClearsOnlyItsAccountsCount) {
  ServerProcess server;
  const SeededUser& admin = server.user("ZEPA,ADMIN");
  RawSession s(server.port());
  for (int i = 0; i < 4; ++i) s.SignOn("NOBODY1", "WRONG123");
  EXPECT_NE(s.SignOn(admin).at(0), "0");
  // The address keeps its four failures: one more locks it out.
  EXPECT_EQ(s.SignOn("NOBODY2", "WRONG123").at(1), "1");

  // Wrong verify codes for one account, from five addresses, lock the account out everywhere.
  for (int i = 0; i < 5; ++i) {
    std::string address = "127.0.0." + std::to_string(11 + i);
    RawSession from(server.port(), address, address);
    EXPECT_EQ(from.SignOn(admin.access, "WRONG123").at(1), i < 4 ? "0" : "1") << i;
  }
  // An address without failures, so the refusal must come from the account. The clerk's sign-on
  // from the same address confirms that the address itself is free.
  RawSession fresh(server.port(), "127.0.0.16", "127.0.0.16");
  Lines refused = fresh.SignOn(admin);
  EXPECT_EQ(refused.at(1), "1");
  EXPECT_EQ(refused.at(3).find("Too many failed sign-on attempts for this account."), 0u);
  EXPECT_NE(fresh.SignOn(server.user("ZEPA,CLERK")).at(0), "0");
}

// Sessions from one address, each sending "XUS AV CODE" with its codes at the same time, so
// that every try is under way before the first one has been checked; returns the answers.
std::vector<Lines> SignOnTogether(const ServerProcess& server,
                                  const std::vector<std::string>& codes) {
  std::vector<std::unique_ptr<RawSession>> sessions;
  for (size_t i = 0; i < codes.size(); ++i)
    sessions.push_back(std::make_unique<RawSession>(server.port()));
  // Send() does not wait for an answer. Calling Lines() here would hold back each try until the
  // one before it had been judged, and nothing would run in parallel.
  for (size_t i = 0; i < codes.size(); ++i)
    sessions[i]->Send(std::string(wire::kEnvelope) +
                      wire::BuildCall("XUS AV CODE", "0", {Enciphered(codes[i])}));
  std::vector<Lines> answers;
  // Replies are read in the order of the sessions, not of their arrival, so answers[i] belongs to
  // codes[i].
  for (auto& s : sessions) answers.push_back(s->ReadReply().lines());
  return answers;
}

TEST(SignOnLockOut, ParallelGuessesLearnNoMoreThanTheTriesAllowed) {
  ServerProcess server;
  const SeededUser& admin = server.user("ZEPA,ADMIN");
  std::vector<std::string> guesses(19, "NOBODY1;WRONG123");
  guesses.push_back(admin.access + ";" + admin.verify);  // the one right guess among them
  int plain_failures = 0, signed_on = 0;
  for (const Lines& answer : SignOnTogether(server, guesses)) {
    // A "0" user number with a "0" lock-out flag is a try that was really checked and found wrong;
    // refusals by the lock-out carry "1" and are not counted.
    if (answer.at(1) == "0" && answer.at(0) == "0") ++plain_failures;
    if (answer.at(0) != "0") ++signed_on;
  }
  // A fifth failure answers with the lock-out, and every try judged after it is refused.
  EXPECT_LE(plain_failures + signed_on, 5);
  // Nineteen wrong guesses pass the limit of five in whatever order they were judged, and a
  // success does not clear the address's count, so the address must be locked by now.
  EXPECT_EQ(RawSession(server.port()).SignOn(admin).at(1), "1");
}

// A terminal server's users sign on at the start of a shift, on the server's defaults: none is
// refused, and one mistyped code among them locks nobody out.
TEST(SignOnLockOut, ColleaguesSigningOnTogetherFromOneAddressAreAllServed) {
  ServerProcess server;
  std::vector<std::string> codes;
  for (int i = 0; i < 110; ++i) {
    const SeededUser& u = server.user(i % 2 ? "ZEPA,CLERK" : "ZEPA,ADMIN");
    codes.push_back(u.access + ";" + u.verify);
  }
  codes[50] = "NOBODY1;WRONG123";
  std::vector<Lines> answers = SignOnTogether(server, codes);
  for (size_t i = 0; i < answers.size(); ++i) {
    if (i == 50) {
      EXPECT_EQ(answers[i].at(3), "Not a valid ACCESS CODE/VERIFY CODE pair.");
      // One failure from the limit of five leaves 4, however many right tries were under way
      // around it: those neither count as failures nor clear the address's count.
      EXPECT_EQ(answers[i].at(4), "4");
    } else {
      EXPECT_NE(answers[i].at(0), "0") << i << ": " << answers[i].at(3);
    }
  }
  EXPECT_NE(RawSession(server.port()).SignOn(server.user("ZEPA,CLERK")).at(0), "0");
}

TEST(SignOnLockOut, WrongCurrentCodesOfAVerifyCodeChangeCountToo) {
  ServerProcess server;
  const SeededUser& u = server.user("ZEPA,ADMIN");
  RawSession s(server.port());
  ASSERT_NE(s.SignOn(u).at(0), "0");
  // The answer to "XUS CVC" has just two lines, "1" and the reason, with no lock-out flag or
  // number of tries left, so the lock-out shows only in the text of the fifth answer.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(s.Lines("XUS CVC",
                      {CvcCodes("WRONG" + std::to_string(i) + "XYZ", "GOODCODE1", "GOODCODE1")}),
              (Lines{"1", "The current verify code is not correct."}))
        << i;
  Lines fifth = s.Lines("XUS CVC", {CvcCodes("WRONG9XYZ", "GOODCODE1", "GOODCODE1")});
  EXPECT_EQ(fifth.at(1).find("Too many failed sign-on attempts"), 0u) << fifth.at(1);
  // Even the right current code now gets the lock-out's answer, and the sign-on after it is
  // refused too: both procedures share one count.
  EXPECT_EQ(s.Lines("XUS CVC", {CvcCodes(u.verify, "GOODCODE1", "GOODCODE1")}), fifth);
  EXPECT_EQ(s.SignOn(u).at(1), "1");
}

TEST(VerifyCodeChange, ExpiredCodeMustBeChangedBeforeTheSessionIsSignedOn) {
  ServerProcess server;
  const SeededUser& u = server.user("ZEPA,EXPIRED");
  RawSession s(server.port());
  Lines r = s.SignOn(u);
  EXPECT_EQ(r.at(0), "0");
  EXPECT_EQ(r.at(1), "0");
  EXPECT_EQ(r.at(2), "1");
  EXPECT_FALSE(s.Call("XUS GET USER INFO").security.empty());

  // The confirmation is in small letters on purpose: new codes are compared in capitals too. The
  // change also completes the sign-on, so the next call works in this session without another "XUS
  // AV CODE".
  EXPECT_EQ(s.Lines("XUS CVC", {CvcCodes(u.verify, "NEWCODE77", "newcode77")}).at(0), "0");
  EXPECT_EQ(s.Lines("XUS GET USER INFO").at(1), "ZEPA,EXPIRED");

  RawSession again(server.port());
  // The old code must stop working once it is changed; this one failure is well below the lock-out
  // and does not disturb the sign-on that follows.
  EXPECT_EQ(again.SignOn(u.access, u.verify).at(0), "0");
  Lines fresh = again.SignOn(u.access, "NEWCODE77");
  EXPECT_NE(fresh.at(0), "0");
  EXPECT_EQ(fresh.at(2), "0");
}

TEST(VerifyCodeChange, RefusesCodesThatBreakTheRules) {
  ServerProcess server;
  const SeededUser& u = server.user("ZEPA,ADMIN");
  RawSession s(server.port());
  s.SignOn(u);
  struct Case {
    std::string current, neu, confirm, why;
  };
  // (A new code equal to the access code is refused too; the dispatch tests choose the codes.)
  std::vector<Case> cases = {
      {u.verify + "X", "GOODCODE1", "GOODCODE1", "The current verify code is not correct."},
      {u.verify, "GOODCODE1", "GOODCODE2", "The new verify code and its confirmation differ."},
      {u.verify, "SHORT12", "SHORT12", "The verify code must be 8 to 20 characters long."},
      {u.verify, "TWENTYONECHARACTERS12", "TWENTYONECHARACTERS12",
       "The verify code must be 8 to 20 characters long."},
      {u.verify, "WITH SPACE1", "WITH SPACE1",
       "The verify code may hold only letters, digits and punctuation other than \"^\" and "
       "\";\"."},
      {u.verify, u.verify, u.verify, "The new verify code must differ from the current one."},
      {"A^B", "GOODCODE1", "GOODCODE1",
       "The verify codes could not be read; a verify code may not hold \"^\"."},
  };
  // All cases share one session and one unchanged code, so a refused change must leave the current
  // code as it was. SHORT12 has 7 characters and TWENTYONECHARACTERS12 has 21, one beyond each end
  // of the range; WITH SPACE1 has 11, so only its space breaks a rule.
  for (const Case& c : cases) {
    Lines r = s.Lines("XUS CVC", {CvcCodes(c.current, c.neu, c.confirm)});
    ASSERT_EQ(r.size(), 2u) << c.why;
    EXPECT_EQ(r[0], "1") << c.why;
    EXPECT_EQ(r[1], c.why);
  }
  // Exactly 20 characters is the longest code allowed. That u.verify is still accepted as the
  // current code also proves that none of the refused changes took effect.
  EXPECT_EQ(s.Lines("XUS CVC", {CvcCodes(u.verify, "TWENTYCHARACTERS1234", "TWENTYCHARACTERS1234")})
                .at(0),
            "0");
  RawSession again(server.port());
  EXPECT_NE(again.SignOn(u.access, "TWENTYCHARACTERS1234").at(0), "0");
}

}  // namespace
}  // namespace zepa::test
