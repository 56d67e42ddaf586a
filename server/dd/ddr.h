// The generic data-dictionary procedures. Each takes the parameters as they travel (list
// subscripts as M subscript lists) and answers the result lines the client parses; a refusal
// is an errors section, never an exception.
//
//   "DDR LISTER"          Lister(ctx, list)
//   "DDR FINDER"          Finder(ctx, list)
//   "DDR FIND1"           FindOne(ctx, list)
//   "DDR GETS ENTRY DATA" Gets(ctx, list)
//   "DDR VALIDATOR"       Validator(ctx, list)
//   "DDR FILER"           Filer(ctx, mode, list, flags)
//   "DDR GET DD HELP"     Help(ctx, list)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/wire.h"
#include "server/dd/context.h"

namespace zepa::dd {

using Lines = std::vector<std::string>;

Lines Lister(DdContext& ctx, const wire::Param& list);
Lines Finder(DdContext& ctx, const wire::Param& list);
Lines FindOne(DdContext& ctx, const wire::Param& list);
Lines Gets(DdContext& ctx, const wire::Param& list);
Lines Validator(DdContext& ctx, const wire::Param& list);
// `mode` is "ADD" or "EDIT"; `flags` is "" or "K" (lock the entries edited).
Lines Filer(DdContext& ctx, const std::string& mode, const wire::Param& list,
            const std::string& flags);
Lines Help(DdContext& ctx, const wire::Param& list);

// One value of a filing the server makes itself, already split: file, field, IENS and the
// internal value ("@" deletes it), or a word-processing field's lines.
struct FilingValue {
  std::string file, field, iens, value;
  std::optional<std::vector<std::string>> text;
};

// Files the values as "DDR FILER" files its lines in EDIT mode, with the same checks, rules and
// answer; `lock` as its flag "K".
Lines FileValues(DdContext& ctx, const std::vector<FilingValue>& values, bool lock);

}  // namespace zepa::dd
