// The parsed form of the M subset. Operator chains and runs of unary operators are flat, so
// evaluating or freeing a tree only recurses as deep as its parentheses and argument lists,
// which the parser bounds.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "server/mexpr/functions.h"

namespace zepa::mexpr {

struct Expr;
using ExprPtr = std::unique_ptr<const Expr>;

struct Literal {
  std::string value;  // numbers already in canonic form
};

struct LocalVar {
  std::string name;
};

struct GlobalVar {
  bool naked = false;  // ^(...)
  std::string name;    // empty when naked
  std::vector<ExprPtr> subscripts;
};

enum class Intrinsic { kPiece, kGet, kExtract, kLength, kData, kOrder };

struct IntrinsicCall {
  Intrinsic fn;
  std::vector<ExprPtr> args;  // $GET, $DATA, $ORDER: args[0] is a LocalVar or GlobalVar
};

struct ExtrinsicCall {
  std::shared_ptr<const Function> fn;
  std::vector<ExprPtr> args;  // null for an omitted argument
};

struct Unary {
  std::string ops;  // "+", "-" and "'", outermost first
  ExprPtr operand;
};

enum class BinaryOp {
  kEquals,
  kLess,
  kGreater,
  kContains,
  kFollows,
  kAnd,
  kOr,
  kConcat,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kIntDivide,
  kModulo,
};

struct Operation {
  BinaryOp op;
  bool negated;  // '=, '<, '>, '[, '], '&, '!
  ExprPtr operand;
};

// first op1 operand1 op2 operand2 ..., evaluated strictly from left to right.
struct Chain {
  ExprPtr first;
  std::vector<Operation> rest;
};

struct Expr {
  std::variant<Literal, LocalVar, GlobalVar, IntrinsicCall, ExtrinsicCall, Unary, Chain> node;
};

struct Assignment {
  std::string name;
  ExprPtr value;
};

struct Command {
  enum class Kind { kIf, kSet, kNew } kind;
  std::vector<ExprPtr> conditions;      // IF
  std::vector<Assignment> assignments;  // SET
  std::vector<std::string> names;       // NEW
};

struct Program {
  std::vector<Command> commands;
};

}  // namespace zepa::mexpr
