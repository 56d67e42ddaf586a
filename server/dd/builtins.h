// The application functions that the client's screens call ($$ACTHISTB^SCAPMCU1 and the
// others named in server/mexpr/application_functions.h), answered from the files of the
// dictionary.
#pragma once

#include "server/dd/dictionary.h"
#include "server/mexpr/functions.h"

namespace zepa::dd {

void RegisterApplicationFunctions(mexpr::FunctionRegistry& registry, const Dictionary& dd);

// A registry holding them for the standard dictionary.
const mexpr::FunctionRegistry& ApplicationFunctions();

}  // namespace zepa::dd
