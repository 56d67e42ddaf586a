#include "server/mexpr/screen.h"

#include "server/mexpr/evaluator.h"
#include "server/mexpr/parser.h"

namespace zepa::mexpr {

Screen Screen::Parse(std::string_view text, const FunctionRegistry& functions) {
  return Screen(std::make_shared<const Program>(ParseProgram(text, functions)));
}

bool Screen::Passes(store::GlobalReader& globals, const Environment& environment,
                    int64_t steps) const {
  Budget budget(steps);
  return Evaluator(globals, environment, budget).Run(*program_);
}

Expression Expression::Parse(std::string_view text, const FunctionRegistry& functions) {
  return Expression(ParseExpression(text, functions));
}

std::string Expression::Evaluate(store::GlobalReader& globals, const Environment& environment,
                                 int64_t steps) const {
  Budget budget(steps);
  return Evaluator(globals, environment, budget).Eval(*expr_);
}

}  // namespace zepa::mexpr
