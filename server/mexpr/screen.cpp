/*
 * Ties parsing to evaluation: Parse builds a tree once, and each evaluation runs a new Evaluator
 * over it, so no locals or naked indicator carry over to the next. Parse errors surface before
 * anything is read from the globals.
 */
#include "server/mexpr/screen.h"

#include "server/mexpr/evaluator.h"
#include "server/mexpr/parser.h"

namespace zepa::mexpr {

Screen Screen::Parse(std::string_view text, const FunctionRegistry& functions) {
  return Screen(std::make_shared<const Program>(ParseProgram(text, functions)));
}

bool Screen::Passes(store::GlobalReader& globals, const Environment& environment,
                    Limits limits) const {
  // The deadline starts when the Budget is built, so each call through this form gets the full
  // time, steps and bytes; the other form draws on what earlier evaluations left.
  Budget budget(std::move(limits));
  return Passes(globals, environment, budget);
}

bool Screen::Passes(store::GlobalReader& globals, const Environment& environment,
                    Budget& budget) const {
  return Evaluator(globals, environment, budget).Run(*program_);
}

Expression Expression::Parse(std::string_view text, const FunctionRegistry& functions) {
  return Expression(ParseExpression(text, functions));
}

std::string Expression::Evaluate(store::GlobalReader& globals, const Environment& environment,
                                 Limits limits) const {
  Budget budget(std::move(limits));
  return Evaluator(globals, environment, budget).Eval(*expr_);
}

}  // namespace zepa::mexpr
