// One remote procedure call as zepa-rpc takes it: the procedure name and its parameters, read
// from words shaped like the command line's options (--lit, --ref, --list, --item, --version).
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/broker/params.h"

namespace zepa::rpc_tool {

struct Parameter {
  TParamType kind;
  QString value;
  std::vector<std::pair<QString, QString>> items;
};

struct CallArgs {
  QString procedure;
  std::optional<QString> version;  // the run's version when not given
  std::vector<Parameter> params;
};

// Reads one parameter option at words[i] into `call`, moving i past its values. False when
// words[i] is no parameter option or its values are missing.
bool TakeParameter(const std::vector<std::string>& words, size_t& i, CallArgs& call);

}  // namespace zepa::rpc_tool
