/*
 * Turns a text into a tree of nodes by recursive descent, in one pass from left to right.
 * ParseProgram reads commands, whose conditions and values go through ParseExpr; that reads
 * operands with ParseUnary and ParseAtom, which come back to ParseExpr for parentheses, arguments
 * and subscripts. The methods share pos_ and leave it just past what they read. Functions are
 * looked up and argument counts checked while parsing. Refuse takes its column from pos_, so some
 * errors first move pos_ back to the start of the word they complain about.
 */
#include "server/mexpr/parser.h"

#include <algorithm>
#include <set>

#include "server/mexpr/errors.h"
#include "server/store/mnumber.h"

namespace zepa::mexpr {

namespace {

// Plain ASCII ranges rather than isalpha, so the result does not depend on the locale and a byte
// above 127 is never part of a name.
bool IsAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameStart(char c) {
  return IsAlpha(c) || c == '%';
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Variables the server gives; a text may read them but not change them.
bool IsGiven(std::string_view name) {
  return name == "U" || name == "DT" || name == "Y" || name == "DUZ";
}

struct IntrinsicSpec {
  std::string_view short_name;
  std::string_view long_name;
  Intrinsic fn;
  size_t min_args;
  size_t max_args;
};

// A name must match the short or the long form in full: $P and $PIECE are found, $PI is not. The
// numbers are the fewest and most arguments; ParseIntrinsic reads the first argument of some
// functions, so a minimum must stay at least 1.
constexpr IntrinsicSpec kIntrinsics[] = {
    {"P", "PIECE", Intrinsic::kPiece, 2, 4},     {"G", "GET", Intrinsic::kGet, 1, 2},
    {"E", "EXTRACT", Intrinsic::kExtract, 1, 3}, {"L", "LENGTH", Intrinsic::kLength, 1, 2},
    {"D", "DATA", Intrinsic::kData, 1, 1},       {"O", "ORDER", Intrinsic::kOrder, 1, 2},
};

ExprPtr Make(auto node) {
  return std::make_unique<const Expr>(Expr{std::move(node)});
}

class Parser {
 public:
  // Keeps only a view of the text, which must outlive the parser. Names and literals are copied
  // into the nodes, so the finished tree does not need the text.
  Parser(std::string_view text, const FunctionRegistry& functions)
      : text_(text), functions_(functions) {
    if (text.size() > kMaxTextLength)
      throw Refused("The expression is too long (more than " + std::to_string(kMaxTextLength) +
                    " characters)");
  }

  Program ParseProgram() {
    Program program;
    SkipSpaces();
    if (AtEnd()) Refuse("The expression is empty");
    // Spaces before, between and after commands are skipped, but one inside an argument ends the
    // command: in "I A = 1" the condition is just A, and "=" is then refused because a command was
    // expected.
    while (!AtEnd()) {
      program.commands.push_back(ParseCommand());
      if (AtEnd()) break;
      if (Peek() != ' ') Refuse("Expected a space or the end of the text");
      SkipSpaces();
    }
    return program;
  }

  ExprPtr ParseWholeExpression() {
    if (AtEnd()) Refuse("The expression is empty");
    ExprPtr e = ParseExpr();
    if (!AtEnd()) Refuse("Unexpected text after the expression");
    return e;
  }

 private:
  [[noreturn]] void Refuse(const std::string& why) const {
    throw Refused(why + " (at column " + std::to_string(pos_ + 1) + ")");
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Past the end this gives '\0', which a NUL byte in the text would give as well; only AtEnd
  // tells the two apart.
  char Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  void Expect(char c, std::string_view what) {
    if (Peek() != c || AtEnd()) Refuse("Expected " + std::string(what));
    ++pos_;
  }
  void SkipSpaces() {
    while (Peek() == ' ') ++pos_;
  }

  // A "%" counts only as the first character, so "%A%B" reads as "%A". A leading digit is not
  // rejected here: ParseLocalTarget and ParseAtom test IsNameStart before calling, and ParseGlobal
  // checks the result with store::IsName.
  std::string ReadName() {
    size_t start = pos_;
    if (IsNameStart(Peek())) ++pos_;
    while (IsAlpha(Peek()) || IsDigit(Peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Guards recursion: parentheses, argument lists and subscripts all nest through ParseExpr.
  struct Nest {
    explicit Nest(Parser& p) : parser(p) {
      // The outermost expression already counts as one level, so at most 63 parentheses can nest
      // around an operand when kMaxDepth is 64. The limit keeps a long run of "(" from exhausting
      // the stack.
      if (++parser.depth_ > kMaxDepth) parser.Refuse("The expression is nested too deeply");
    }
    ~Nest() { --parser.depth_; }
    Parser& parser;
  };

  // --- Commands

  Command ParseCommand() {
    size_t start = pos_;
    while (IsAlpha(Peek())) ++pos_;
    std::string word = Upper(text_.substr(start, pos_ - start));
    if (word.empty()) Refuse("Expected a command");
    Command cmd;
    if (word == "I" || word == "IF") {
      cmd.kind = Command::Kind::kIf;
    } else if (word == "S" || word == "SET") {
      cmd.kind = Command::Kind::kSet;
    } else if (word == "N" || word == "NEW") {
      cmd.kind = Command::Kind::kNew;
    } else {
      pos_ = start;
      Refuse("Command \"" + word + "\" is not allowed; only IF, SET and NEW are");
    }
    if (Peek() == ':') Refuse("Post-conditions are not allowed");
    if (!AtEnd() && Peek() != ' ') Refuse("Expected a space after the command");
    // Exactly one space separates a command from its argument, so "IF", "IF " and a command
    // followed by two spaces, the argumentless form in M, are all refused here.
    if (pos_ + 1 >= text_.size() || Peek(1) == ' ')
      Refuse("Command \"" + word + "\" needs an argument");
    ++pos_;
    do {
      switch (cmd.kind) {
        case Command::Kind::kIf:
          cmd.conditions.push_back(ParseExpr());
          break;
        case Command::Kind::kSet: {
          std::string name = ParseLocalTarget("set");
          Expect('=', "\"=\" after the variable");
          cmd.assignments.push_back({std::move(name), ParseExpr()});
          break;
        }
        case Command::Kind::kNew:
          cmd.names.push_back(ParseLocalTarget("newed"));
          break;
      }
    } while (Peek() == ',' && (++pos_, true));
    return cmd;
  }

  // The plain local variable a SET or NEW names.
  std::string ParseLocalTarget(std::string_view verb) {
    char c = Peek();
    if (c == '@') Refuse("Indirection (@) is not allowed");
    if (c == '^') Refuse("Globals cannot be " + std::string(verb));
    if (!IsNameStart(c)) Refuse("Only a plain local variable can be " + std::string(verb));
    std::string name = ReadName();
    if (Peek() == '(') Refuse("Local arrays are not allowed");
    if (IsGiven(name))
      Refuse("The variable " + name + " is given by the server and cannot be " + std::string(verb));
    // A set counts distinct names, so setting the same local many times uses one place; the 17th
    // different name is refused when kMaxLocals is 16. Names are case-sensitive.
    locals_.insert(name);
    if (locals_.size() > kMaxLocals)
      Refuse("Too many local variables (at most " + std::to_string(kMaxLocals) + ")");
    return name;
  }

  // --- Expressions

  ExprPtr ParseExpr() {
    Nest nest(*this);
    Chain chain;
    chain.first = ParseUnary();
    for (;;) {
      bool negated = false;
      size_t at = pos_;
      // After an operand, "'" belongs to the operator that follows, as in A'=B. Before an operand,
      // as in A='B, ParseUnary takes it as a unary operator instead.
      if (Peek() == '\'') {
        negated = true;
        ++pos_;
      }
      std::optional<BinaryOp> op;
      switch (Peek()) {
        case '=':
          op = BinaryOp::kEquals;
          break;
        case '<':
          op = BinaryOp::kLess;
          break;
        case '>':
          op = BinaryOp::kGreater;
          break;
        case '[':
          op = BinaryOp::kContains;
          break;
        case ']':
          op = BinaryOp::kFollows;
          break;
        case '&':
          op = BinaryOp::kAnd;
          break;
        case '!':
          op = BinaryOp::kOr;
          break;
        case '_':
          op = BinaryOp::kConcat;
          break;
        case '+':
          op = BinaryOp::kAdd;
          break;
        case '-':
          op = BinaryOp::kSubtract;
          break;
        case '*':
          op = BinaryOp::kMultiply;
          break;
        case '/':
          op = BinaryOp::kDivide;
          break;
        case '\\':
          op = BinaryOp::kIntDivide;
          break;
        case '#':
          op = BinaryOp::kModulo;
          break;
        default:
          break;
      }
      if (AtEnd()) op.reset();
      if (!op) {
        if (negated) Refuse("Expected an operator after \"'\"");
        pos_ = at;
        break;
      }
      // Relies on the order of the BinaryOp enumerators: kConcat and those declared after it
      // cannot be negated. A new operator must be placed on the right side of that line.
      if (negated && *op >= BinaryOp::kConcat) Refuse("This operator cannot be negated");
      ++pos_;
      // pos_ is already past the first character, so this sees the second one of "**" or "]]".
      // Without the check, it would be reported as a missing operand.
      if ((*op == BinaryOp::kMultiply && Peek() == '*') ||
          (*op == BinaryOp::kFollows && Peek() == ']'))
        Refuse("Operator \"" + std::string(2, Peek()) + "\" is not supported");
      chain.rest.push_back({*op, negated, ParseUnary()});
    }
    // A lone operand is returned without a Chain around it. ParseIntrinsic depends on this: in
    // $G(X) it looks for a LocalVar or GlobalVar at the top of the argument and would refuse a
    // wrapped one.
    if (chain.rest.empty()) return std::move(chain.first);
    return Make(std::move(chain));
  }

  // Signs are gathered in a loop, in text order, into a single Unary node, so a long run such as
  // "---A" adds no recursion and needs no depth check.
  ExprPtr ParseUnary() {
    std::string ops;
    while (!AtEnd() && (Peek() == '+' || Peek() == '-' || Peek() == '\'')) ops += text_[pos_++];
    ExprPtr atom = ParseAtom();
    if (ops.empty()) return atom;
    return Make(Unary{std::move(ops), std::move(atom)});
  }

  ExprPtr ParseAtom() {
    if (AtEnd()) Refuse("Expected an expression");
    char c = Peek();
    if (c == '"') return Make(Literal{ReadString()});
    if (IsDigit(c) || (c == '.' && IsDigit(Peek(1)))) return Make(Literal{ReadNumber()});
    if (c == '(') {
      ++pos_;
      ExprPtr inner = ParseExpr();
      Expect(')', "\")\"");
      return inner;
    }
    if (c == '@') Refuse("Indirection (@) is not allowed");
    if (c == '$') return Peek(1) == '$' ? ParseExtrinsic() : ParseIntrinsic();
    if (c == '^') return ParseGlobal();
    if (IsNameStart(c)) {
      std::string name = ReadName();
      if (Peek() == '(') Refuse("Local arrays are not allowed");
      return Make(LocalVar{std::move(name)});
    }
    Refuse("Expected an expression");
  }

  std::string ReadString() {
    ++pos_;
    std::string value;
    for (;;) {
      if (AtEnd()) Refuse("Unterminated string");
      char c = text_[pos_++];
      if (c == '"') {
        // A quote followed by another stands for one quote in the value, so "a""b" gives a"b; a
        // quote followed by anything else ends the string.
        if (Peek() != '"' || AtEnd()) return value;
        ++pos_;
      }
      value += c;
    }
  }

  std::string ReadNumber() {
    size_t start = pos_;
    while (IsDigit(Peek())) ++pos_;
    if (Peek() == '.') {
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    // An "E" belongs to the number only when digits follow, with or without a sign. The jump of 2
    // passes the "E" and either the sign or the first digit: in 1E+25 it skips "E+", in 1E25 "E2",
    // and the loop reads the rest.
    if (Peek() == 'E' &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
      pos_ += 2;
      while (IsDigit(Peek())) ++pos_;
    }
    try {
      return store::CanonicNumber(text_.substr(start, pos_ - start));
    } catch (const store::NumericOverflow&) {
      pos_ = start;
      Refuse("Number out of range");
    }
  }

  // Arguments between parentheses; `allow_empty` keeps omitted ones as null.
  std::vector<ExprPtr> ParseArguments(bool allow_empty) {
    std::vector<ExprPtr> args;
    Expect('(', "\"(\"");
    if (Peek() == ')' && allow_empty) {
      ++pos_;
      return args;
    }
    for (;;) {
      if (allow_empty && (Peek() == ',' || Peek() == ')')) {
        args.push_back(nullptr);
      } else {
        // A dot with a digit after it is a number such as .5; any other leading dot is M's
        // by-reference form.
        if (Peek() == '.' && !IsDigit(Peek(1))) Refuse("Passing by reference is not allowed");
        args.push_back(ParseExpr());
      }
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      Expect(')', "\",\" or \")\"");
      return args;
    }
  }

  ExprPtr ParseIntrinsic() {
    size_t start = pos_;
    ++pos_;
    std::string name;
    while (IsAlpha(Peek()) || IsDigit(Peek())) name += text_[pos_++];
    std::string upper = Upper(name);
    if (upper.empty()) Refuse("Expected a function name after \"$\"");
    // Without a parenthesis the name is an M special variable, such as $H, and those are refused
    // whether or not a function has the same name.
    if (Peek() != '(') {
      pos_ = start;
      Refuse("Special variable $" + upper + " is not allowed");
    }
    auto spec = std::find_if(std::begin(kIntrinsics), std::end(kIntrinsics), [&](auto& s) {
      return upper == s.short_name || upper == s.long_name;
    });
    if (spec == std::end(kIntrinsics)) {
      pos_ = start;
      Refuse("Function $" + upper + " is not allowed");
    }
    std::vector<ExprPtr> args = ParseArguments(false);
    std::string full = "$" + std::string(spec->long_name);
    if (args.size() < spec->min_args || args.size() > spec->max_args)
      Refuse(full + " takes " + ArgumentCount(spec->min_args, spec->max_args));
    // These functions work on the variable itself, not on its value, so a computed argument such
    // as $G(A+1) is refused. The naked ^(...) is a GlobalVar with subscripts and so suits $ORDER
    // too.
    if (spec->fn == Intrinsic::kGet || spec->fn == Intrinsic::kData ||
        spec->fn == Intrinsic::kOrder) {
      const auto& first = args.front()->node;
      bool variable =
          std::holds_alternative<LocalVar>(first) || std::holds_alternative<GlobalVar>(first);
      if (!variable) Refuse(full + " needs a variable or a global reference");
      if (spec->fn == Intrinsic::kOrder && !(std::holds_alternative<GlobalVar>(first) &&
                                             !std::get<GlobalVar>(first).subscripts.empty()))
        Refuse("$ORDER needs a global reference with subscripts");
    }
    return Make(IntrinsicCall{spec->fn, std::move(args)});
  }

  static std::string ArgumentCount(size_t min, size_t max) {
    if (min == max) return std::to_string(min) + (min == 1 ? " argument" : " arguments");
    return std::to_string(min) + " to " + std::to_string(max) + " arguments";
  }

  ExprPtr ParseExtrinsic() {
    size_t start = pos_;
    pos_ += 2;
    std::string name;
    while (IsNameStart(Peek()) || IsDigit(Peek())) name += text_[pos_++];
    if (Peek() == '^') {
      ++pos_;
      std::string routine = ReadName();
      if (routine.empty()) Refuse("Expected a routine name after \"^\"");
      name += "^" + routine;
    }
    if (name.empty()) Refuse("Expected a function name after \"$$\"");
    // The name is looked up exactly as written, with no change of case, unlike the intrinsic
    // names. The node keeps the function found here, so replacing it in the registry later does
    // not affect this text.
    auto fn = functions_.Find(name);
    if (!fn) {
      pos_ = start;
      Refuse("Unknown function $$" + name);
    }
    std::vector<ExprPtr> args;
    if (Peek() == '(') args = ParseArguments(true);
    // Omitted arguments count, so $$F(A,,B) has three. A call with no parentheses has none, the
    // same as one with "()".
    if (args.size() < fn->min_args || args.size() > fn->max_args)
      Refuse("$$" + name + " takes " + ArgumentCount(fn->min_args, fn->max_args));
    return Make(ExtrinsicCall{std::move(fn), std::move(args)});
  }

  ExprPtr ParseGlobal() {
    ++pos_;
    GlobalVar g;
    if (Peek() == '|' || Peek() == '[') Refuse("Extended global references are not allowed");
    if (Peek() == '@') Refuse("Indirection (@) is not allowed");
    // The parenthesis is only looked at here, not consumed, so the subscripts of a naked reference
    // are read by the same code as those of a named one. A naked reference keeps an empty name.
    if (Peek() == '(') {
      g.naked = true;
    } else {
      g.name = ReadName();
      if (!store::IsName(g.name)) Refuse("Expected a global name after \"^\"");
    }
    if (Peek() == '(') {
      g.subscripts = ParseArguments(false);
      if (g.subscripts.empty()) Refuse("Expected a subscript");
    }
    return Make(std::move(g));
  }

  std::string_view text_;
  const FunctionRegistry& functions_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::set<std::string> locals_;
};

}  // namespace

Program ParseProgram(std::string_view text, const FunctionRegistry& functions) {
  return Parser(text, functions).ParseProgram();
}

ExprPtr ParseExpression(std::string_view text, const FunctionRegistry& functions) {
  return Parser(text, functions).ParseWholeExpression();
}

}  // namespace zepa::mexpr
