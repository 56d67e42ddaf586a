// The procedure tables, one per namespace.
#pragma once

#include <span>

#include "server/rpc/dispatcher.h"

namespace zepa::rpc {

std::span<const Procedure> XusProcedures();  // sign-on
std::span<const Procedure> XwbProcedures();  // broker: contexts, keep-alive

}  // namespace zepa::rpc
