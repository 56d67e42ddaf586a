// What the client asks right after signing on: the context, the version check, the keys and
// the site node; and that application procedures are refused without the context.
#include <memory>

#include <gtest/gtest.h>

#include "tests/server/app/app_session.h"

namespace zepa::test {
namespace {

// The tests share one server that serves two client versions. Its options are fixed at the start,
// so a test that needs others starts its own server.
class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--client-versions", "1.2.0.0,1.2.1.0"});
  }
  static void TearDownTestSuite() { server_.reset(); }
  static inline std::unique_ptr<ServerProcess> server_;
};

TEST_F(SessionTest, ApplicationProceduresNeedTheContext) {
  AppSession clerk(*server_, "ZEPA,CLERK", false);
  for (const char* procedure : {"SC KEY CHECK", "SCMC VERIFY C/S SYNC", "SC GLOBAL NODE"}) {
    // The argument means nothing to these procedures; the refusal has to come whatever is sent.
    RawReply r = clerk.Call(procedure, {Literal("x")});
    EXPECT_EQ(r.security, "Remote procedure not registered to application.") << procedure;
    EXPECT_EQ(r.data, "") << procedure;
  }
  // This session never signs on, so it is refused for that reason and not for the missing context.
  RawSession stranger(server_->port());
  EXPECT_NE(
      stranger.Call("SC KEY CHECK", {Literal("SC ZEPA DELETE")}).security.find("Not signed on"),
      std::string::npos);
}

TEST_F(SessionTest, VersionCheckAnswersTheTimeLimitForAServedVersionOnly) {
  AppSession clerk(*server_, "ZEPA,CLERK");
  struct Case {
    // Patch and version must both match: a served version under another patch gets "0", and so
    // does a patch without a version.
    std::string sent, answer;
  } cases[] = {
      {"SD*5.3*ZEPA^1.2.0.0", "45"}, {"SD*5.3*ZEPA^1.2.1.0", "45"}, {"SD*5.3*ZEPA^1.1.9.0", "0"},
      {"SD*5.3*OTHER^1.2.0.0", "0"}, {"SD*5.3*ZEPA", "0"},          {"", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clerk.First("SCMC VERIFY C/S SYNC", {Literal(c.sent)}), c.answer) << c.sent;
}

TEST(SessionSettings, PatchVersionsAndTimeLimitAreServerOptions) {
  ServerProcess server({"--server-patch", "SD*5.3*ZEPA2", "--client-versions", "2.0.0.0",
                        "--client-time-limit", "90"});
  AppSession clerk(server, "ZEPA,CLERK");
  EXPECT_EQ(clerk.First("SCMC VERIFY C/S SYNC", {Literal("SD*5.3*ZEPA2^2.0.0.0")}), "90");
  // The options replace the defaults: the patch that the shared server accepts is refused here.
  EXPECT_EQ(clerk.First("SCMC VERIFY C/S SYNC", {Literal("SD*5.3*ZEPA^1.2.0.0")}), "0");
}

TEST_F(SessionTest, KeyCheckTellsTheKeysOfTheSignedOnUser) {
  // Both sessions are open at once, so the answers must follow each session's user.
  AppSession admin(*server_, "ZEPA,ADMIN"), clerk(*server_, "ZEPA,CLERK");
  for (const char* key : {"SC ZEPA DELETE", "SC ZEPA SETUP"}) {
    EXPECT_EQ(admin.First("SC KEY CHECK", {Literal(key)}), "1") << key;
    EXPECT_EQ(clerk.First("SC KEY CHECK", {Literal(key)}), "0") << key;
  }
  // An unknown key is answered like one not held, without an error.
  EXPECT_EQ(admin.First("SC KEY CHECK", {Literal("SC NO SUCH KEY")}), "0");
}

}  // namespace
}  // namespace zepa::test
