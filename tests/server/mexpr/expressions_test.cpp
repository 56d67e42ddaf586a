// Operators, numbers and functions of the subset, as M defines them.
#include <gtest/gtest.h>

#include "tests/server/mexpr/fixture.h"

namespace zepa::mexpr {
namespace {

// The value is the exact text of the result, so these tables also check how a number is written:
// ".3", not "0.3".
struct Case {
  const char* text;
  const char* value;
};

class ExpressionsTest : public MexprTest {
 protected:
  // The texts run in the fixture's default environment, where Y is 12, DT is 3241221 and DUZ is 7.
  // The text is added to a failure because all cases fail on the same line.
  void ExpectValues(std::initializer_list<Case> cases) {
    for (const auto& c : cases) EXPECT_EQ(Eval(c.text), c.value) << c.text;
  }
};

// No operator binds tighter than another: "2+3*4" is 5*4, or 20, and "1=1+1" is (1=1)+1, or 2.
// Unary operators apply to the next operand alone, so "'1=0" is ('1)=0, which is 1. In "1_2+1" the
// joined text "12" is then used as a number, giving 13.
TEST_F(ExpressionsTest, BinaryOperatorsGoStrictlyLeftToRight) {
  ExpectValues({
      {"2+3*4", "20"},
      {"2+(3*4)", "14"},
      {"1+1=2", "1"},
      {"1=1+1", "2"},
      {"-2*3", "-6"},
      {"2*-3", "-6"},
      {"'1=0", "1"},
      {"'(1=0)", "1"},
      {"3-'0", "2"},
      {"--3", "3"},
      {"-+-'0", "1"},
      {"1_2+1", "13"},
      {"10-2-3", "5"},
      {"12/4/3", "1"},
      {"1!0&0", "0"},
      {"0&1!1", "1"},
      {"2>1=1", "1"},
      {"1<2<3", "1"},
  });
}

// "=" compares text, but a bare number is first put in its plain form, so 01=1 holds and "01"=1
// does not. "<" and ">" compare as numbers, while "]" asks whether the left text sorts after the
// right; "10" is therefore greater than "9" but does not follow it.
TEST_F(ExpressionsTest, ComparisonsAreStringOrNumericAsMSays) {
  ExpectValues({
      {"\"10\"<\"9\"", "0"}, {"\"10\">\"9\"", "1"},  {"\"10\"]\"9\"", "0"},   {"\"B\"]\"A\"", "1"},
      {"\"A\"]\"A\"", "0"},  {"\"A\"']\"B\"", "1"},  {"2'<2", "1"},           {"3'>2", "0"},
      {"1'=2", "1"},         {"\"ABC\"[\"B\"", "1"}, {"\"ABC\"'[\"D\"", "1"}, {"\"ABC\"[\"\"", "1"},
      {"\"\"[\"A\"", "0"},   {"\"abc\"=0", "0"},     {"+\"abc\"=0", "1"},     {"01=1", "1"},
      {"\"01\"=1", "0"},     {"1.0=1", "1"},         {"\"1.0\"=1", "0"},      {"0'&0", "1"},
      {"0'!1", "0"},         {"\"2X\"&\"Y\"", "0"},  {"\".5\"!0", "1"},
  });
}

// Text counts as the number it starts with, or 0 if there is none. "\" cuts toward zero, so -7\2
// is -3, while the result of "#" takes the sign of the divisor: -7#3 is 2 and 7#-3 is -2. "DT+1"
// is plain arithmetic on the digits, not the next day.
TEST_F(ExpressionsTest, NumbersFollowMNumberSemantics) {
  ExpectValues({
      {"\"12ABC\"+0", "12"}, {"+\"1.50\"", "1.5"}, {"+\"-0\"", "0"},
      {"-\"\"", "0"},        {"1E3", "1000"},      {"5.0E1", "50"},
      {".1+.2", ".3"},       {"1/4", ".25"},       {"2/3", ".666666666666666667"},
      {"0-.5", "-.5"},       {"1.5*2", "3"},       {"10\\3", "3"},
      {"-7\\2", "-3"},       {"7#3", "1"},         {"-7#3", "2"},
      {"7#-3", "-2"},        {"7.5#2", "1.5"},     {"+\"+-+3X\"", "-3"},
      {"DT+1", "3241222"},   {"000.100", ".1"},
  });
}

// X is left undefined on purpose and Y is 12, which is how $G and $D show both of their outcomes.
// Piece and character positions outside the text give an empty result, not an error.
TEST_F(ExpressionsTest, FunctionsAndVariables) {
  ExpectValues({
      {"$P(\"A^B^C\",U,2)", "B"},
      {"$P(\"A^B^C\",U)", "A"},
      {"$P(\"A^B^C\",U,2,3)", "B^C"},
      {"$P(\"A^B^C\",U,0,1)", "A"},
      {"$P(\"A^B\",U,5)", ""},
      {"$P(\"A^B\",U,2,1)", ""},
      {"$P(\"A::B\",\"::\",2)", "B"},
      {"$P(\"A^B\",\"\")", ""},
      {"$PIECE(\"A^B\",\"^\",1)", "A"},
      {"$p(\"A^B\",U,\"2X\")", "B"},
      {"$E(\"HELLO\",2,3)", "EL"},
      {"$E(\"HELLO\")", "H"},
      {"$E(\"HELLO\",9)", ""},
      {"$E(\"HELLO\",0,2)", "HE"},
      {"$EXTRACT(\"HELLO\",4,99)", "LO"},
      {"$L(\"HELLO\")", "5"},
      {"$L(\"A^B^C\",U)", "3"},
      {"$L(\"\",U)", "1"},
      {"$LENGTH(\"AB\",\"\")", "0"},
      {"$G(X)", ""},
      {"$G(X,\"D\")", "D"},
      {"$GET(Y,\"D\")", "12"},
      {"$D(Y)", "1"},
      {"$D(X)", "0"},
      {"U", "^"},
      {"DUZ", "7"},
      {"DT", "3241221"},
      {"Y", "12"},
  });
}

// A naked reference replaces the last subscript of the latest global reference, even one made by
// $D or $O. After ^SCTM(404.57,31,0), "^(0)" is the same node again, which gives 13. In the last
// case $O finds 5, then "^(5)" stands for ^SCTM(404.58,5) and the next entry is 6.
TEST_F(ExpressionsTest, GlobalReadsDataOrderAndTheNakedIndicator) {
  ExpectValues({
      {"^SCTM(404.57,30,0)", "DOCTOR^12^^1"},
      {"$P(^SCTM(404.57,30,0),U,4)", "1"},
      {"$G(^SCTM(404.57,99,0),\"none\")", "none"},
      {"$D(^SCTM(404.57))", "10"},
      {"$D(^SCTM(404.57,30,0))", "1"},
      {"$D(^SCTM(404.57,99))", "0"},
      {"$O(^SCTM(404.57,\"\"))", "30"},
      {"$O(^SCTM(404.57,\"\"),-1)", "32"},
      {"$ORDER(^SCTM(404.57,30))", "31"},
      {"$O(^SCTM(404.57,32))", ""},
      {"$P(^SCTM(404.57,31,0),U)_\"/\"_$P(^(0),U,2)", "NURSE/13"},
      {"$D(^SCTM(404.57,30,0))_$D(^(1))_$D(^(0))", "101"},
      {"$O(^SCTM(404.58,\"\"))_$O(^(5))", "56"},
  });
  // The entry's environment starts the naked indicator at its 0 node.
  Environment entry = Environment::ForEntry(Root("^%ZIS(1,"), "1", kToday, kUser);
  EXPECT_EQ(Eval("^(1)_\"/\"_^(\"SUBTYPE\")_\"/\"_^(0)", entry), "ROOM 1/10/LASER");
  // A reference without subscripts has no last subscript to replace, so a naked reference has
  // nothing to build on.
  Environment unsubscripted{"1", kToday, kUser, store::GlobalRef{"SC", {}}};
  EXPECT_THROW(Eval("^(1)", unsubscripted), EvalError);
}

// Each of these texts parses and fails only when it is evaluated. "1E46" is in range by itself,
// and the product with 1000 is what overflows; "1E99" is harmless as text until the minus sign
// makes a number of it.
TEST_F(ExpressionsTest, EvaluationErrorsSayWhatWentWrong) {
  struct Error {
    const char* text;
    const char* message;
  } cases[] = {
      {"X", "Undefined variable X"},
      {"^NONE(1)", "Undefined global node ^NONE(1)"},
      {"^(1)", "Naked reference"},
      {"$G(^X)_^(1)", "Naked reference"},  // an unsubscripted reference leaves none
      {"1/0", "Division by zero"},
      {"5#\"\"", "Division by zero"},
      {"1E46*1000", "Numeric overflow"},
      {"-\"1E99\"", "Numeric overflow"},
      {"$O(^SCTM(404.57,30),2)", "direction of $ORDER"},
  };
  for (const auto& c : cases) {
    try {
      Eval(c.text);
      ADD_FAILURE() << c.text << " evaluated";
    } catch (const EvalError& e) {
      // Only a part of the message is compared, so the wording around it may change.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace zepa::mexpr
