// Evaluates parsed texts. Only reads: globals through a GlobalReader, locals of its own.
// Every node costs a step and text work costs a step per 64 bytes, so no text, however built,
// can run away.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/mexpr/ast.h"
#include "server/mexpr/environment.h"
#include "server/mexpr/functions.h"
#include "server/store/global_reader.h"

namespace zepa::mexpr {

inline constexpr size_t kMaxString = 1 << 20;

class Evaluator {
 public:
  Evaluator(store::GlobalReader& globals, const Environment& environment, Budget& budget);

  // Runs the commands; IF with a false condition ends the line. Returns $TEST at the end, which
  // starts true, so a line that passes every IF is true.
  bool Run(const Program& program);

  std::string Eval(const Expr& expr);

 private:
  std::string EvalNode(const Literal& n);
  std::string EvalNode(const LocalVar& n);
  std::string EvalNode(const GlobalVar& n);
  std::string EvalNode(const IntrinsicCall& n);
  std::string EvalNode(const ExtrinsicCall& n);
  std::string EvalNode(const Unary& n);
  std::string EvalNode(const Chain& n);

  std::optional<std::string> ReadLocal(const std::string& name) const;
  // Evaluates the subscripts and applies the naked indicator, then moves it to the result.
  store::GlobalRef Resolve(const GlobalVar& g);
  std::optional<std::string> ReadVariable(const Expr& variable);
  std::string Apply(BinaryOp op, bool negated, const std::string& a, const std::string& b);
  void Work(size_t bytes);
  // Numeric interpretation, charged like any other text work.
  long double Number(const std::string& s);
  int64_t Integer(const std::string& s);
  bool Truth(const std::string& s);
  void CheckLength(size_t size) const;

  store::GlobalReader& globals_;
  const Environment& environment_;
  Budget& budget_;
  std::optional<store::GlobalRef> naked_;
  std::map<std::string, std::string> locals_;
};

}  // namespace zepa::mexpr
