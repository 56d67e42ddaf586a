// The requests an authentication proxy makes of the server: only a proof made with the shared
// key, a time near the server's and a request number not seen before earn a token.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/sso/proxy_key.h"
#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

using Lines = std::vector<std::string>;

// Whole seconds since the epoch, as text; a negative offset gives a time in the past, so -120 is
// two minutes ago.
std::string Now(int offset_seconds = 0) {
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return std::to_string(now.count() + offset_seconds);
}

// One server and one key serve all the tests here, so request numbers and mappings outlive the
// test that made them. Tests therefore draw new random numbers and use separate accounts.
class ProxyRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An array and not a pointer to a literal, because mkdtemp writes the final name over the X's.
    char dir[] = "/tmp/zepa-proxy-key-XXXXXX";
    dir_ = mkdtemp(dir);
    std::string path = dir_ + "/key";
    sso::WriteNewProxyKey(path);
    key_ = sso::ReadProxyKey(path);
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--sso-proxies", "proxy1,proxy2:9261", "--sso-key", path});
  }
  static void TearDownTestSuite() {
    // The server stops before its key file goes, and the file goes before the directory, since
    // rmdir removes only an empty one.
    server_.reset();
    std::remove((dir_ + "/key").c_str());
    rmdir(dir_.c_str());
  }

  // The first line of the answer to a request with these parts.
  static std::string Ask(const std::string& account, const std::string& time,
                         const std::string& nonce, const std::string& proof) {
    // Each request has its own connection, so a repeat is caught across sessions and not just
    // within one.
    RawSession s(server_->port());
    return s
        .Lines("XUES PROXY REQUEST",
               {Literal(account), Literal(time), Literal(nonce), Literal(proof)})
        .at(0);
  }
  static std::string Ask(const std::string& account, const std::string& time,
                         const std::string& nonce) {
    // The proof covers the very strings that are sent. Calling Now() again here could cross a
    // second and spoil it.
    return Ask(account, time, nonce, sso::RequestProof(key_, account, time, nonce));
  }

  static inline std::string dir_, key_;
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(ProxyRequestTest, SignonSetupSendsTheClientToTheProxies) {
  RawSession s(server_->port());
  Lines lines = s.Lines("XUS SIGNON SETUP");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "-1");
  EXPECT_EQ(lines[6], "proxy1");
  EXPECT_EQ(lines[7], "proxy2:9261");
}

TEST_F(ProxyRequestTest, OnlyAProvenFreshRequestEarnsAToken) {
  std::string nonce = sso::RandomHex(16);
  std::string answer = Ask("jdoe@ws01", Now(), nonce);
  EXPECT_EQ(answer.substr(0, 3), "1^^");
  EXPECT_EQ(answer.substr(answer.rfind('^')), "^jdoe@ws01");

  struct Case {
    const char* what;
    // Filled while the array is built, in the order listed, so the requests have all been answered
    // before the loop compares. The case with another account's proof reuses a spent number but is
    // told of the proof, so the proof is checked before the number.
    std::string answer, expected;
  } cases[] = {
      {"the same request again", Ask("jdoe@ws01", Now(), nonce),
       "-1^The proxy's request was sent twice."},
      {"another key",
       Ask("jdoe@ws01", Now(), sso::RandomHex(16),
           sso::RequestProof(sso::RandomHex(32), "jdoe@ws01", Now(), "x")),
       "-1^The proxy's request could not be verified."},
      {"a proof of another account",
       Ask("root@ws01", Now(), nonce, sso::RequestProof(key_, "jdoe@ws01", Now(), nonce)),
       "-1^The proxy's request could not be verified."},
      {"an account with a piece delimiter", Ask("j^doe@ws01", Now(), sso::RandomHex(16)),
       "-1^The proxy's request could not be verified."},
      {"two minutes old", Ask("jdoe@ws01", Now(-120), sso::RandomHex(16)),
       "-1^The proxy's clock differs too much from the server's."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

TEST_F(ProxyRequestTest, AMappingNeedsASignedOnUserAndAnUnusedToken) {
  std::string answer = Ask("jdoe@ws02", Now(), sso::RandomHex(16));
  // The answer has the form 1^^token^account: skip three characters and stop at the last "^".
  std::string token = answer.substr(3, answer.rfind('^') - 3);
  {
    RawSession s(server_->port());
    // This refusal must not use up the token, which is accepted below once a user has signed on.
    EXPECT_FALSE(s.Call("XUES TOKEN", {Literal(token)}).security.empty());  // not signed on
  }
  RawSession s(server_->port());
  s.SignOn(server_->user("ZEPA,ADMIN"));
  EXPECT_EQ(s.Lines("XUES TOKEN", {Literal(token)}), Lines{"1"});
  // The same token again: it works once.
  EXPECT_EQ(s.Lines("XUES TOKEN", {Literal(token)}).at(0), "0");
  // Mapped now: the proxy's next request earns a sign-on token, which is not a mapping token.
  answer = Ask("jdoe@ws02", Now(), sso::RandomHex(16));
  // The mapping made above changes the answer from "1^^" to "0^^". It stays in the shared server,
  // so this test uses jdoe@ws02 and leaves jdoe@ws01 unmapped for the test that expects "1^^".
  ASSERT_EQ(answer.substr(0, 3), "0^^");
  token = answer.substr(3, answer.rfind('^') - 3);
  EXPECT_EQ(s.Lines("XUES TOKEN", {Literal(token)}).at(0), "0");
}

// A token the server never issued, on a server with and without single sign-on: "0" and the
// reason, never an error.
TEST_F(ProxyRequestTest, ATokenNeverIssuedIsRefusedWithTheReason) {
  ServerProcess plain;
  for (const ServerProcess* server : {server_.get(), &plain}) {
    RawSession s(server->port());
    s.SignOn(server->user("ZEPA,ADMIN"));
    for (const std::string& token :
         {std::string("never-issued"), std::string(), std::string(900, 'x')}) {
      Lines answer = s.Lines("XUES TOKEN", {Literal(token)});
      ASSERT_EQ(answer.size(), 2u) << token;
      EXPECT_EQ(answer[0], "0");
      EXPECT_EQ(answer[1], server == &plain ? "This server does not offer single sign-on."
                                            : "The mapping token is unknown, used or expired.");
    }
    // Nor does a sign-on with such a token fail: it signs nobody on.
    EXPECT_EQ(
        RawSession(server->port()).Lines("XUES SIGNON SETUP", {Literal("never-issued")}).at(5),
        "0");
  }
}

}  // namespace
}  // namespace zepa::test
