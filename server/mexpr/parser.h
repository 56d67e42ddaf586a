// Parses the M subset the server evaluates; everything else is refused here with the reason
// and the column, so a refused text never runs at all.
//
// Commands: IF (I) with comma-separated conditions, SET (S) and NEW (N) of plain locals.
// Expressions: string and number literals, locals, U, DT, Y, DUZ, global references and the
// naked ^(...), parentheses, unary + - ', the binary operators = < > [ ] & ! (each also with '),
// _ + - * / \ #, the functions $P(IECE) $G(ET) $E(XTRACT) $L(ENGTH) $D(ATA) $O(RDER), and
// $$TAG^ROUTINE calls to registered built-ins.
#pragma once

#include <cstddef>
#include <string_view>

#include "server/mexpr/ast.h"

namespace zepa::mexpr {

inline constexpr size_t kMaxTextLength = 8192;
inline constexpr int kMaxDepth = 64;      // nested parentheses, arguments and subscripts
inline constexpr size_t kMaxLocals = 16;  // distinct locals a text may set or new

// A line of commands. Throws Refused.
Program ParseProgram(std::string_view text, const FunctionRegistry& functions);

// One expression that makes up the whole text. Throws Refused.
ExprPtr ParseExpression(std::string_view text, const FunctionRegistry& functions);

}  // namespace zepa::mexpr
