// zepa-rpc's call scripts: one call a line, the procedure name and then its parameters as the
// command line takes them, in words parted by blanks. 'single quotes' keep their text as it is;
// "double quotes" and bare words take \ before a character to mean that character. Blank lines
// and lines whose first character other than a blank is # hold no call.
//
// A word may take a value from an earlier call's result: ${N} is line 0 of call N (calls are
// counted from 1 in the order they run), ${-1} that of the call before, ${-2} the one before
// that; ${N^P} is the P-th "^"-piece of that line. Single quotes take ${ as it is.
#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/rpc/call_args.h"

namespace zepa::rpc_tool {

struct ScriptLine {
  int number;  // in the file, from 1
  std::string text;
};

// The lines of a script that hold a call, in order.
std::vector<ScriptLine> ScriptCalls(std::string_view script);

// Reads the call of a script line that runs after the calls whose results `earlier` holds.
// With `earlier` null only the form is checked, references against `count` earlier calls.
// On a fault returns nothing and says why in `error`.
std::optional<CallArgs> ReadCall(const std::string& line, int count,
                                 const std::vector<QStringList>* earlier, std::string& error);

}  // namespace zepa::rpc_tool
