// The evaluator's public face. Parse a text once, then evaluate it as often as needed (a lister
// evaluates its screen once per entry). Parsed texts are immutable and may be shared between
// threads; each evaluation has its own locals and naked indicator, and spends from a budget.
//
//   mexpr::Screen screen = mexpr::Screen::Parse(text, registry);      // throws Refused
//   auto env = mexpr::Environment::ForEntry(root, ien, today, duz);
//   if (screen.Passes(globals, env)) ...                              // throws EvalError
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/mexpr/ast.h"
#include "server/mexpr/environment.h"
#include "server/mexpr/errors.h"
#include "server/mexpr/functions.h"
#include "server/store/global_reader.h"

namespace zepa::mexpr {

// A line of commands such as "IF $P(^(0),U,2)=12,+$$ACTTP^SCMCTPU(Y)=1".
class Screen {
 public:
  static Screen Parse(std::string_view text, const FunctionRegistry& functions);

  // True when every IF on the line holds ($TEST after the line). The first form spends from a
  // budget of its own, the second from one its caller shares between evaluations.
  bool Passes(store::GlobalReader& globals, const Environment& environment,
              Limits limits = {}) const;
  bool Passes(store::GlobalReader& globals, const Environment& environment, Budget& budget) const;

 private:
  explicit Screen(std::shared_ptr<const Program> program) : program_(std::move(program)) {}
  std::shared_ptr<const Program> program_;
};

// A single expression such as "$P(^SCTM(404.57,12,0),U,9)" or a global reference.
class Expression {
 public:
  static Expression Parse(std::string_view text, const FunctionRegistry& functions);

  std::string Evaluate(store::GlobalReader& globals, const Environment& environment,
                       Limits limits = {}) const;

 private:
  explicit Expression(std::shared_ptr<const Expr> expr) : expr_(std::move(expr)) {}
  std::shared_ptr<const Expr> expr_;
};

}  // namespace zepa::mexpr
