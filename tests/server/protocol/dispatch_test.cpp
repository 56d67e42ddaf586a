// The dispatch table's checks, run in-process against a table of test procedures.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "common/cipher.h"
#include "server/auth/global_user_store.h"
#include "server/rpc/contexts.h"
#include "server/rpc/procedures.h"
#include "tests/server/protocol/raw_session.h"

namespace zepa::test {
namespace {

using rpc::Need;
using rpc::Procedure;
using rpc::Reply;

// Counts the runs of Ran; a test that checks it sets it back to 0 first.
int ran = 0;
Reply Ran(const rpc::Request&) {
  ++ran;
  return Reply::Lines({"ran"});
}
Reply BadParameter(const rpc::Request& req) {
  // Parameters are counted from 0 here and from 1 in the error text, so a call without any
  // complains about parameter 3.
  return Reply::Lines({req.Literal(2)});
}
Reply Echo(const rpc::Request& req) {
  return Reply::Lines({req.Literal(0), "next"});
}
Reply Broken(const rpc::Request&) {
  throw std::runtime_error("disk on fire");
}

// ZZ SETUP differs from ZZ APP just by the security key, so comparing the two isolates the key
// check. Those needing nothing can be called without a sign-on.
const Procedure kTestProcedures[] = {
    {"ZZ APP", Ran, Need::SignOn, rpc::kApplicationContext},
    {"ZZ SETUP", Ran, Need::SignOn, rpc::kApplicationContext, "SC ZEPA SETUP"},
    {"ZZ BAD PARAMETER", BadParameter, Need::Nothing},
    {"ZZ BROKEN", Broken, Need::Nothing},
    {"ZZ ECHO", Echo, Need::Nothing},
};

// Holds a complete set of services over a temporary store, with no network in between. Members are
// initialized in the order they are declared, not in the order of the constructor's list: the
// directory must be created before the database and log open files in it, and services_ comes
// after the objects it is built from.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest()
      : dir_(std::filesystem::temp_directory_path() /
             ("zepa-dispatch-" + std::to_string(getpid()))),
        made_dir_(std::filesystem::create_directories(dir_)),
        db_((dir_ / "store.db").string()),
        users_(db_),
        log_((dir_ / "server.log").string()),
        services_{users_, CipherTable::Active(), lockout_, log_, db_, locks_, lists_, {}} {
    auth::User clerk;
    clerk.name = "ZZ,CLERK";
    clerk.contexts = {std::string(rpc::kApplicationContext)};
    // The admin is a copy of the clerk with another name and one key, so both have the same
    // context.
    auth::User admin = clerk;
    admin.name = "ZZ,ADMIN";
    admin.keys = {"SC ZEPA SETUP"};
    auto later = auth::Clock::now() + std::chrono::hours(24);
    auto numbers = users_.Add(
        {{clerk, "CLERK123", "CLERKVERIFY1", later}, {admin, "ADMIN123", "ADMINVERIFY1", later}});
    // The numbers are taken in the order the users were handed to Add, clerk first.
    clerk_ = numbers[0];
    admin_ = numbers[1];
    dispatcher_.Add(rpc::XusProcedures());
    dispatcher_.Add(rpc::XwbProcedures());
    dispatcher_.Add(kTestProcedures);
  }
  ~DispatchTest() override { std::filesystem::remove_all(dir_); }

  RawReply Run(std::string procedure, std::vector<wire::Param> params = {}) {
    wire::Call call{std::move(procedure), "0", std::move(params)};
    // Encoding and decoding the reply lets the tests see what a client would read from the wire.
    // The session is a member, so a context opened by one call still holds for the next.
    return Decode(dispatcher_.Dispatch(call, session_, services_).Encode());
  }

  std::filesystem::path dir_;
  bool made_dir_;
  store::Database db_;
  auth::GlobalUserStore users_;
  net::Log log_;
  rpc::SignOnLockout lockout_{5, std::chrono::seconds(600)};
  store::LockTable locks_;
  rpc::PatientListJobs lists_;
  rpc::Services services_;
  rpc::Dispatcher dispatcher_;
  rpc::SessionState session_{1, "127.0.0.1", locks_, lists_};
  int64_t clerk_ = 0, admin_ = 0;
};

TEST_F(DispatchTest, RequirementsAreCheckedBeforeTheHandlerRuns) {
  const std::string not_signed_on =
      "Not signed on. Sign on to the server before calling remote procedure 'ZZ SETUP'.";
  const std::string no_context = "Remote procedure not registered to application.";
  const std::string no_key =
      "You do not hold the security key 'SC ZEPA SETUP' that remote procedure 'ZZ SETUP' needs.";
  struct Step {
    std::optional<int64_t> duz;
    bool context;
    std::string refusal;
  };
  // The steps show the order of the checks: sign-on, then context, then key. In the second one the
  // clerk lacks both context and key, and is told about the context.
  for (const Step& step : std::vector<Step>{{std::nullopt, true, not_signed_on},
                                            {clerk_, false, no_context},
                                            {clerk_, true, no_key},
                                            {admin_, false, no_context},
                                            {admin_, true, ""}}) {
    session_.duz = step.duz;
    session_.context = step.context ? std::string(rpc::kApplicationContext) : "";
    ran = 0;
    RawReply r = Run("ZZ SETUP");
    EXPECT_EQ(r.security, step.refusal);
    EXPECT_EQ(ran, step.refusal.empty() ? 1 : 0) << step.refusal;
    EXPECT_EQ(r.data, step.refusal.empty() ? "ran" : "");
  }
  // The same clerk who was refused ZZ SETUP for want of a key may run ZZ APP, which asks for none.
  session_.duz = clerk_;
  session_.context = std::string(rpc::kApplicationContext);
  EXPECT_EQ(Run("ZZ APP").data, "ran");
}

TEST_F(DispatchTest, ARefusedContextLeavesNoneOpen) {
  session_.duz = clerk_;
  EXPECT_EQ(Run("XWB CREATE CONTEXT", {Literal(Encipher(rpc::kApplicationContext))}).data, "1");
  EXPECT_EQ(Run("ZZ APP").data, "ran");
  // The clerk's list of contexts holds just the application's. Asking for another is refused and
  // also closes the one already open, so the ZZ APP call that worked a moment ago now fails.
  EXPECT_NE(Run("XWB CREATE CONTEXT", {Literal(Encipher("ZZ OTHER"))}).data, "1");
  EXPECT_EQ(Run("ZZ APP").security, "Remote procedure not registered to application.");
}

TEST_F(DispatchTest, HandlerFailuresAnswerTheErrorForm) {
  EXPECT_EQ(Run("ZZ BAD PARAMETER").data,
            "\x18Remote procedure 'ZZ BAD PARAMETER' expects a literal as parameter 3.");
  // The client gets a general sentence; the exception's own text, "disk on fire", stays out of the
  // reply.
  EXPECT_EQ(Run("ZZ BROKEN").data, "\x18Remote procedure 'ZZ BROKEN' failed on the server.");
  EXPECT_EQ(Run("XUS AV CODE").data,
            "\x18Remote procedure 'XUS AV CODE' expects a literal as parameter 1.");
}

// A text that reaches a result line cannot add lines or end the reply early.
TEST_F(DispatchTest, ALineKeepsItsBreaksAndEndMarkOutOfTheReply) {
  // Carriage return, line feed and \x04 each become a question mark, so the text stays one line
  // and "next" still arrives as the second. The z after \x04 also ends the escape, as it isn't a
  // hex digit.
  EXPECT_EQ(Run("ZZ ECHO", {Literal("a\r\nforged\x04z")}).lines(),
            (std::vector<std::string>{"a??forged?z", "next"}));
}

TEST_F(DispatchTest, ANameIsRegisteredOnce) {
  // The constructor has already added this table, so its names are taken when it is added again.
  EXPECT_THROW(dispatcher_.Add(kTestProcedures), std::logic_error);
}

TEST_F(DispatchTest, NewVerifyCodeMustDifferFromTheAccessCode) {
  session_.duz = clerk_;
  // The pieces are enciphered one by one and joined with carets. The code in the middle is the
  // access code in lower case, and the refusal shows that this doesn't make it count as different.
  std::string codes =
      Encipher("CLERKVERIFY1") + "^" + Encipher("clerk123") + "^" + Encipher("CLERK123");
  EXPECT_EQ(Run("XUS CVC", {Literal(codes)}).lines(),
            (std::vector<std::string>{"1", "The verify code must differ from the access code."}));
  // The old pair of codes must still work, which shows that the refused change stored nothing.
  EXPECT_EQ(users_.CheckCodes("CLERK123", "CLERKVERIFY1").check, auth::CodeCheck::Valid);
}

}  // namespace
}  // namespace zepa::test
