/*
 * Computes a parsed M program by walking its tree. Run executes the commands in order and hands
 * each expression to Eval, which picks the EvalNode overload for the node's type; these call Eval
 * again for their parts. Values travel as strings and become numbers only where an operator or
 * argument needs one. Two things carry over between expressions: the local variables, and the
 * naked indicator, which Resolve moves with every global reference. Steps and bytes handled are
 * charged to a budget, so long texts cost more than short ones.
 */
#include "server/mexpr/evaluator.h"

#include <algorithm>
#include <cmath>

#include "server/mexpr/errors.h"
#include "server/mexpr/string_functions.h"
#include "server/store/mnumber.h"

namespace zepa::mexpr {

namespace {

using store::FormatNumber;

std::string Bool(bool b) {
  return b ? "1" : "0";
}

}  // namespace

// naked_ starts from the environment's indicator and then moves on its own, leaving the
// environment unchanged.
Evaluator::Evaluator(store::GlobalReader& globals, const Environment& environment, Budget& budget)
    : globals_(globals), environment_(environment), budget_(budget), naked_(environment.naked) {}

// True when no IF fails, so a program without IF passes. As in M, a false IF ends the rest of the
// line: "IF 0 SET X=1" returns false without setting X.
bool Evaluator::Run(const Program& program) {
  bool test = true;
  for (const Command& cmd : program.commands) {
    budget_.Charge(1);
    switch (cmd.kind) {
      case Command::Kind::kIf:
        for (const auto& condition : cmd.conditions) {
          // Conditions after a false one are not evaluated, so they raise no errors.
          test = Truth(Eval(*condition));
          if (!test) return false;
        }
        break;
      case Command::Kind::kSet:
        // Each value is stored before the next is computed, so "SET A=1,B=A" works.
        for (const auto& a : cmd.assignments) locals_[a.name] = Eval(*a.value);
        break;
      case Command::Kind::kNew:
        // The name simply becomes undefined; its old value is not kept for restoring later.
        for (const auto& name : cmd.names) locals_.erase(name);
        break;
    }
  }
  return test;
}

// Every node costs one step, whatever its type. A numeric overflow raised while computing it
// leaves as an EvalError.
std::string Evaluator::Eval(const Expr& expr) {
  budget_.Charge(1);
  try {
    return std::visit([&](const auto& node) { return EvalNode(node); }, expr.node);
  } catch (const store::NumericOverflow&) {
    throw EvalError("Numeric overflow");
  }
}

// One step per full 64 bytes: 6400 bytes cost 100 steps, and 63 bytes add nothing to the node's
// own step.
void Evaluator::Work(size_t bytes) {
  budget_.Charge(static_cast<int64_t>(bytes / 64));
}

long double Evaluator::Number(const std::string& s) {
  Work(s.size());
  return store::NumericValue(s);
}

int64_t Evaluator::Integer(const std::string& s) {
  Work(s.size());
  return store::IntegerValue(s);
}

bool Evaluator::Truth(const std::string& s) {
  return Number(s) != 0;
}

void Evaluator::CheckLength(size_t size) const {
  if (size > kMaxString)
    throw EvalError("String too long (more than " + std::to_string(kMaxString) + " characters)");
}

std::string Evaluator::EvalNode(const Literal& n) {
  return n.value;
}

// No value means undefined, which callers must tell apart from a defined empty string. The four
// supplied names are answered before locals_ is searched.
std::optional<std::string> Evaluator::ReadLocal(const std::string& name) const {
  if (name == "U") return "^";
  if (name == "DT") return environment_.dt;
  if (name == "Y") return environment_.y;
  if (name == "DUZ") return environment_.duz;
  auto it = locals_.find(name);
  if (it == locals_.end()) return std::nullopt;
  return it->second;
}

std::string Evaluator::EvalNode(const LocalVar& n) {
  auto value = ReadLocal(n.name);
  if (!value) throw EvalError("Undefined variable " + n.name);
  Work(value->size());
  return *value;
}

store::GlobalRef Evaluator::Resolve(const GlobalVar& g) {
  std::vector<std::string> subscripts;
  // Subscripts come first because they may hold global references of their own, which move the
  // indicator that a naked reference uses below.
  for (const auto& s : g.subscripts) subscripts.push_back(Eval(*s));
  store::GlobalRef ref;
  if (g.naked) {
    if (!naked_ || naked_->subscripts.empty())
      throw EvalError("Naked reference ^(...) with no global reference before it");
    // The last subscript is replaced by the given ones: after ^X(4,7,0), ^(1) means ^X(4,7,1) and
    // ^(1,2) means ^X(4,7,1,2).
    ref = *naked_;
    ref.subscripts.pop_back();
    for (auto& s : subscripts) ref.subscripts.push_back(std::move(s));
  } else {
    ref.name = g.name;
    ref.subscripts = std::move(subscripts);
  }
  // A reference without subscripts leaves nothing for ^(...) to build on. Otherwise the indicator
  // moves here, before the node is read, so it moves even if the node is undefined.
  if (ref.subscripts.empty())
    naked_.reset();
  else
    naked_ = ref;
  budget_.Charge(1);
  return ref;
}

std::string Evaluator::EvalNode(const GlobalVar& n) {
  store::GlobalRef ref = Resolve(n);
  auto value = globals_.Get(ref);
  if (!value) throw EvalError("Undefined global node " + store::FormatGlobalRef(ref));
  Work(value->size());
  return *value;
}

// Reads without raising an error for an undefined variable, which is what $GET needs.
std::optional<std::string> Evaluator::ReadVariable(const Expr& variable) {
  std::optional<std::string> value;
  if (const auto* local = std::get_if<LocalVar>(&variable.node))
    value = ReadLocal(local->name);
  else
    value = globals_.Get(Resolve(std::get<GlobalVar>(variable.node)));
  if (value) Work(value->size());
  return value;
}

std::string Evaluator::EvalNode(const IntrinsicCall& n) {
  const auto& a = n.args;
  // Gives the fallback when a trailing argument was left out.
  auto integer = [&](size_t i, int64_t fallback) {
    return i < a.size() ? Integer(Eval(*a[i])) : fallback;
  };
  switch (n.fn) {
    case Intrinsic::kPiece: {
      std::string s = Eval(*a[0]);
      std::string d = Eval(*a[1]);
      int64_t from = integer(2, 1);
      // The end defaults to the start, so $PIECE("A^B^C","^",2) asks for pieces 2 to 2 and gives
      // "B".
      int64_t to = integer(3, from);
      Work(s.size());
      return PieceRange(s, d, from, to);
    }
    case Intrinsic::kExtract: {
      std::string s = Eval(*a[0]);
      int64_t from = integer(1, 1);
      int64_t to = integer(2, from);
      std::string part = ExtractRange(s, from, to);
      Work(part.size());
      return part;
    }
    case Intrinsic::kLength: {
      std::string s = Eval(*a[0]);
      // With one argument the answer is the length in bytes, with two the number of pieces.
      if (a.size() == 1) return std::to_string(s.size());
      std::string d = Eval(*a[1]);
      Work(s.size());
      return std::to_string(PieceCount(s, d));
    }
    case Intrinsic::kGet: {
      auto value = ReadVariable(*a[0]);
      // The fallback is evaluated even when the variable has a value, so its errors and its effect
      // on the naked indicator occur either way.
      std::string fallback = a.size() > 1 ? Eval(*a[1]) : "";
      return value ? *value : fallback;
    }
    case Intrinsic::kData: {
      // Locals have no subscripts, so they are only defined or not; a global node can also have
      // descendants.
      if (const auto* local = std::get_if<LocalVar>(&a[0]->node))
        return Bool(ReadLocal(local->name).has_value());
      return std::to_string(globals_.Data(Resolve(std::get<GlobalVar>(a[0]->node))));
    }
    case Intrinsic::kOrder: {
      // The indicator moves to the reference given, not to the subscript found.
      store::GlobalRef ref = Resolve(std::get<GlobalVar>(a[0]->node));
      int64_t direction = integer(1, 1);
      if (direction != 1 && direction != -1)
        throw EvalError("The direction of $ORDER must be 1 or -1");
      return globals_.Order(ref, static_cast<int>(direction));
    }
  }
  throw EvalError("Unknown function");
}

std::string Evaluator::EvalNode(const ExtrinsicCall& n) {
  // An omitted argument stays distinct from an empty string. The function draws on the same budget
  // as the expression calling it.
  Arguments args;
  for (const auto& arg : n.args) {
    if (arg)
      args.push_back(Eval(*arg));
    else
      args.push_back(std::nullopt);
  }
  CallContext context{globals_, environment_, budget_};
  std::string result = n.fn->body(context, args);
  CheckLength(result.size());
  return result;
}

std::string Evaluator::EvalNode(const Unary& n) {
  std::string v = Eval(*n.operand);
  // Operators are stored outermost first, so they are applied from the end: '-5 becomes "-5" and
  // then "0".
  for (auto op = n.ops.rbegin(); op != n.ops.rend(); ++op) {
    if (*op == '\'')
      v = Bool(!Truth(v));
    else if (*op == '-')
      v = FormatNumber(-Number(v));
    else
      v = FormatNumber(Number(v));
  }
  return v;
}

// There is no precedence: 2+3*4 is 20. Both sides are always evaluated, so 0&(1/0) still raises
// the division error.
std::string Evaluator::EvalNode(const Chain& n) {
  std::string v = Eval(*n.first);
  for (const auto& step : n.rest) {
    std::string operand = Eval(*step.operand);
    v = Apply(step.op, step.negated, v, operand);
  }
  return v;
}

std::string Evaluator::Apply(BinaryOp op, bool negated, const std::string& a,
                             const std::string& b) {
  // Flips the outcome for negated operators, so '= on equal texts gives "0".
  auto test = [&](bool result) { return Bool(result != negated); };
  auto divisor = [&] {
    long double d = Number(b);
    if (d == 0) throw EvalError("Division by zero");
    return d;
  };
  switch (op) {
    case BinaryOp::kEquals:
      Work(std::min(a.size(), b.size()));
      // Compares text, not numbers: "1.0"="1" is "0". A screen puts + before a value to compare it
      // as a number.
      return test(a == b);
    case BinaryOp::kLess:
      return test(Number(a) < Number(b));
    case BinaryOp::kGreater:
      return test(Number(a) > Number(b));
    case BinaryOp::kContains: {
      // The search may compare every byte of b at every place in a.
      size_t cap = size_t{1} << 30;
      // Charged before the search runs. Capping each length at 2^30 keeps the product within 2^60,
      // so it cannot wrap, and an empty b counts as one byte.
      Work(std::min(a.size(), cap) * std::max<size_t>(1, std::min(b.size(), cap)));
      return test(a.find(b) != std::string::npos);
    }
    case BinaryOp::kFollows:
      Work(std::min(a.size(), b.size()));
      // Byte order, not numeric order: "10" does not follow "9".
      return test(a > b);
    case BinaryOp::kAnd:
      return test(Truth(a) && Truth(b));
    case BinaryOp::kOr:
      return test(Truth(a) || Truth(b));
    case BinaryOp::kConcat: {
      // Checked from the two sizes, before the joined string is built.
      CheckLength(a.size() + b.size());
      Work(a.size() + b.size());
      return a + b;
    }
    case BinaryOp::kAdd:
      return FormatNumber(Number(a) + Number(b));
    case BinaryOp::kSubtract:
      return FormatNumber(Number(a) - Number(b));
    case BinaryOp::kMultiply:
      return FormatNumber(Number(a) * Number(b));
    case BinaryOp::kDivide: {
      long double d = divisor();
      return FormatNumber(Number(a) / d);
    }
    case BinaryOp::kIntDivide: {
      long double d = divisor();
      // Truncates toward zero, so -7\2 is -3.
      return FormatNumber(std::trunc(Number(a) / d));
    }
    case BinaryOp::kModulo: {
      // M's modulo takes the sign of the divisor.
      long double d = divisor();
      long double r = std::fmod(Number(a), d);
      // For -7#5, fmod gives -2; its sign differs from the divisor's, so 5 is added and the result
      // is 3. Likewise 7#-5 gives -3.
      if (r != 0 && ((r < 0) != (d < 0))) r += d;
      return FormatNumber(r);
    }
  }
  throw EvalError("Unknown operator");
}

}  // namespace zepa::mexpr
