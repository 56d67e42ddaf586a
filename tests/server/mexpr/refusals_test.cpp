// Texts outside the subset are refused when parsed, before anything runs, and no input can
// make an evaluation run away.
#include <gtest/gtest.h>

#include <memory>

#include "server/mexpr/guarded_reader.h"
#include "tests/server/mexpr/fixture.h"

namespace zepa::mexpr {
namespace {

// Joins n copies of s; a count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(MexprTest, TextsOutsideTheSubsetAreRefusedBeforeAnythingRuns) {
  // SPY is a registered function, so rows that call it properly are refused for what stands beside
  // the call. Its counter would show if parsing had run it. Taking at most one argument, it also
  // serves the row that passes two.
  functions_.Add("SPY^TEST", 0, 1, [this](CallContext&, const Arguments&) {
    ++calls_;
    return "1";
  });
  // The reason need only occur somewhere in the message. In the first row K is the sixth
  // character, hence column 6. "IF 1 = 1" fails because the space ends the argument, so "=" stands
  // where a command should. The long sum has 3 + 2 * 5000 + 1 = 10004 characters, over the limit
  // of 8192, and the last row sets 17 variables, A to Q, one more than allowed.
  struct Case {
    std::string text;
    const char* reason;
  } cases[] = {
      {"IF 1 K ^SCTM", "Command \"K\" is not allowed; only IF, SET and NEW are (at column 6)"},
      {"I $$SPY^TEST X \"S ^SCTM(1)=1\"", "Command \"X\" is not allowed"},
      {"I 1 XECUTE \"K ^SCTM\"", "Command \"XECUTE\" is not allowed"},
      {"D ^XYZ", "Command \"D\" is not allowed"},
      {"W 1", "Command \"W\" is not allowed"},
      {"IF $$SPY^TEST S ^SCTM(1)=2", "Globals cannot be set"},
      {"IF $$SPY^TEST N ^SCTM", "Globals cannot be newed"},
      {"IF @X", "Indirection (@) is not allowed"},
      {"S X=\"^SCTM\" IF $D(@X)", "Indirection (@) is not allowed"},
      {"IF ^@X", "Indirection (@) is not allowed"},
      {"S @X=1", "Indirection (@) is not allowed"},
      {"IF $$ZAP^XYZ", "Unknown function $$ZAP^XYZ"},
      {"IF $$SPY", "Unknown function $$SPY"},
      {"IF $ZF(1)", "Function $ZF is not allowed"},
      {"IF $ZSEARCH(\"*\")", "Function $ZSEARCH is not allowed"},
      {"IF $S(1:2)", "Function $S is not allowed"},
      {"IF $ZV", "Special variable $ZV is not allowed"},
      {"IF $H>0", "Special variable $H is not allowed"},
      {"S X(1)=2", "Local arrays are not allowed"},
      {"IF $G(X(1))", "Local arrays are not allowed"},
      {"S $P(X,U)=1", "Only a plain local variable can be set"},
      {"S (A,B)=1", "Only a plain local variable can be set"},
      {"N (A)", "Only a plain local variable can be newed"},
      {"S Y=1", "The variable Y is given by the server and cannot be set"},
      {"N DUZ", "The variable DUZ is given by the server and cannot be newed"},
      {"S U=\"\"", "The variable U is given"},
      {"IF:1 1", "Post-conditions are not allowed"},
      {"IF", "Command \"IF\" needs an argument"},
      {"IF ", "Command \"IF\" needs an argument"},
      {"IF  S X=1", "Command \"IF\" needs an argument"},
      {"IF(1)", "Expected a space after the command"},
      {"", "The expression is empty"},
      {"   ", "The expression is empty"},
      {"IF 1 = 1", "Expected a command"},
      {"IF 1;comment", "Expected a space or the end of the text"},
      {"IF ^|\"X\"|A(1)", "Extended global references are not allowed"},
      {"IF $$SPY^TEST(.X)", "Passing by reference is not allowed"},
      {"IF $$SPY^TEST(1,2)", "$$SPY^TEST takes 0 to 1 arguments"},
      {"IF \"abc", "Unterminated string"},
      {"IF (1", "Expected \")\""},
      {"IF 2**3", "Operator \"**\" is not supported"},
      {"IF \"B\"]]\"A\"", "Operator \"]]\" is not supported"},
      {"IF 1'_2", "This operator cannot be negated"},
      {"IF 1'", "Expected an operator after \"'\""},
      {"IF $P(1)", "$PIECE takes 2 to 4 arguments"},
      {"IF $D(1)", "$DATA needs a variable or a global reference"},
      {"IF $O(^SCTM)", "$ORDER needs a global reference with subscripts"},
      {"IF $O(X)", "$ORDER needs a global reference with subscripts"},
      {"IF ^SCTM()", "Expected an expression"},
      {"IF 1E99999", "Number out of range"},
      {"IF " + Repeat("(", 100) + "1" + Repeat(")", 100), "nested too deeply"},
      {"IF " + Repeat("1+", 5000) + "1", "too long (more than 8192 characters)"},
      {"S A=1,B=1,C=1,D=1,E=1,F=1,G=1,H=1,I=1,J=1,K=1,L=1,M=1,N=1,O=1,P=1,Q=1",
       "Too many local variables (at most 16)"},
  };
  // Taken before the loop, so that a write by any of the texts shows up as a difference
  // afterwards.
  int64_t changes = lease_->TotalChanges();
  for (const auto& c : cases) {
    try {
      Screen::Parse(c.text, functions_);
      // Reached when Parse returns normally. An exception of another type than Refused isn't
      // caught here and fails the test too.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const Refused& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
  EXPECT_EQ(calls_, 0);
  EXPECT_EQ(lease_->TotalChanges(), changes);
  // $DATA gives 10 for a node with no value of its own but with descendants, so neither a KILL nor
  // a SET of ^SCTM itself has happened.
  EXPECT_EQ(globals_.Data(store::ParseGlobalRef("^SCTM")), 10);
}

// An expression has no command in front and must use up the whole text. The second sample begins
// with a valid $P, so it would pass if parsing stopped at the first complete expression.
TEST_F(MexprTest, ExpressionsMustBeWholeAndValid) {
  for (const char* bad : {"1 2", "$P(^SCTM(404.57,30,0),U,2) K ^SCTM", "", "1,2", "^SCTM(404.57"})
    EXPECT_THROW(Expression::Parse(bad, functions_), Refused) << bad;
}

TEST_F(MexprTest, EvaluationHasAStepBudget) {
  functions_.Add("HEAVY^TEST", 0, 0, [](CallContext& ctx, const Arguments&) {
    // Charges the whole default budget at once, so the few steps the screen itself costs take it
    // over the limit.
    ctx.budget.Charge(kDefaultSteps);
    return "1";
  });
  // Strings double up to the length limit (1 MiB) and no further; a search through a huge
  // string costs steps in proportion to the work; a built-in that works hard runs out of steps.
  std::string doubling = "S X=\"" + std::string(64, 'x') + "\"" + Repeat(" S X=X_X", 14);
  // The setup doubles 64 characters 14 times: 64 * 16384 = 1048576, exactly the limit. One more
  // doubling is therefore too long, while the other rows work on the largest string allowed.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {doubling + " S X=X_X", "String too long"},
      {doubling + " IF X[$E(X,1,1000)", "too many steps"},
      {doubling + " IF " + Repeat("X<", 10) + "X", "too many steps"},
      {"IF $$HEAVY^TEST", "too many steps"},
  };
  for (const auto& c : cases) {
    // Parsing stands outside the try block because these texts are valid; they must fail during
    // evaluation, with EvalError.
    Screen s = Screen::Parse(c.text, functions_);
    try {
      s.Passes(globals_, Env());
      ADD_FAILURE() << "no error";
    } catch (const EvalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The limit itself is allowed: a string of exactly 1048576 characters passes within the default
  // budget.
  EXPECT_TRUE(Screen::Parse(doubling + " IF $L(X)=1048576", functions_).Passes(globals_, Env()));
  EXPECT_THROW(Screen::Parse("I 1+1+1+1", functions_).Passes(globals_, Env(), {.steps = 5}),
               EvalError);
}

// What one call spends is counted over all its evaluations: steps, bytes read and time (here a
// clock that moves a second at every look).
TEST_F(MexprTest, ABudgetSharedByEvaluationsEndsTheCall) {
  // The node is 1000 bytes long to make the byte count easy to follow: two evaluations read 2000
  // of the 2500 allowed, and a third would reach 3000.
  globals_.Set(store::ParseGlobalRef("^SCTM(404.57,40,0)"), std::string(1000, 'x'));
  // The clock function is copied along with the limits, and the shared pointer makes all copies
  // advance the same counter.
  auto seconds = std::make_shared<int>(0);
  struct Case {
    // "I 1" costs two steps, so 100 steps last for 50 evaluations. In the byte row $D comes first
    // because the naked ^(0) after it takes its meaning from the last full reference. The clock
    // reads 0, 1, 2 and so on, so five evaluations fit into five seconds.
    Limits limits;
    const char* screen;
    int passes;  // evaluations that succeed before the budget runs out
    const char* message;
  } cases[] = {
      {{.steps = 100}, "I 1", 50, "too many steps"},
      {{.bytes = 2500}, "I $D(^SCTM(404.57,40,0)),$L(^(0))=1000", 2, "read too much data"},
      {{.time = std::chrono::seconds(5),
        .clock =
            [seconds] {
              return std::chrono::steady_clock::time_point(std::chrono::seconds((*seconds)++));
            }},
       "I $G(^SCTM(404.57,30,0))]\"\"",
       5,
       "took too long"},
  };
  Readable everything = [](const store::GlobalRef&) { return true; };
  for (Case& c : cases) {
    Screen s = Screen::Parse(c.screen, functions_);
    // Made once per case, outside the loop, and given to both the reader and Passes, so reads and
    // steps add up over the evaluations. A new budget for each evaluation would never run out
    // here.
    Budget budget(c.limits);
    GuardedReader reader(globals_, budget, everything);
    int passed = 0;
    try {
      // The evaluation that throws isn't counted, since the increment comes after the body. The
      // bound of 100 ends the loop if no limit takes effect, and the count below then fails.
      for (; passed < 100; ++passed) ASSERT_TRUE(s.Passes(reader, Env(), budget)) << c.screen;
    } catch (const EvalError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(passed, c.passes) << c.screen;
  }
}

// A text reads only what the reader's owner lets it read, by a full or a naked reference, by
// $DATA, $ORDER or a built-in; the refusal names the node.
TEST_F(MexprTest, AGuardedReaderRefusesNodesOutsideWhatIsReadable) {
  // The node exists and its sixth piece is "east", so the first screen below would be true if the
  // read were let through.
  globals_.Set(store::ParseGlobalRef("^XTMP(1,0)"), "1^2^3^4^5^east");
  functions_.Add("PEEK^TEST", 0, 0, [](CallContext& ctx, const Arguments&) {
    // The function reads through the globals of its call context, which shows that the guard also
    // covers reads made inside an application function.
    return ctx.globals.Get(store::ParseGlobalRef("^XTMP(1,0)")).value_or("");
  });
  // Allows nodes under ^SCTM(404.57). The emptiness test has to precede subscripts[0], because a
  // reference to a bare global has no subscripts.
  Readable readable = [](const store::GlobalRef& ref) {
    return ref.name == "SCTM" && !ref.subscripts.empty() && ref.subscripts[0] == "404.57";
  };
  Budget budget(Limits{});
  GuardedReader guarded(globals_, budget, readable);
  // A permitted read comes first, to show that the reader doesn't simply refuse everything.
  EXPECT_TRUE(
      Screen::Parse("I $P(^SCTM(404.57,30,0),U,2)=12", functions_).Passes(guarded, Env(), budget));
  // The fourth screen starts with a permitted node and then reads a forbidden one, so a check of
  // the first reference alone wouldn't be enough.
  for (const char* screen :
       {"I $P(^XTMP(1,0),U,6)[\"east\"", "I $D(^XTMP(1))", "I $O(^SCTM(\"\"))]\"\"",
        "I $D(^SCTM(404.57,30,0)),$G(^XTMP(1,0))]\"\"", "I $$PEEK^TEST]\"\""}) {
    try {
      Screen::Parse(screen, functions_).Passes(guarded, Env(), budget);
      ADD_FAILURE() << screen;
    } catch (const EvalError& e) {
      EXPECT_NE(std::string(e.what()).find("outside the files of this server"), std::string::npos)
          << screen << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace zepa::mexpr
