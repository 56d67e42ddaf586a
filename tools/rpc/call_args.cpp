#include "tools/rpc/call_args.h"

#include "client/broker/wire_text.h"

namespace zepa::rpc_tool {

bool TakeParameter(const std::vector<std::string>& words, size_t& i, CallArgs& call) {
  const std::string& a = words[i];
  auto arg = [&](size_t at) { return broker::FromWire(words[at]); };
  if (a == "--lit" || a == "--ref") {
    if (i + 1 >= words.size()) return false;
    call.params.push_back(
        {a == "--lit" ? TParamType::literal : TParamType::reference, arg(++i), {}});
    return true;
  }
  if (a == "--list") {
    call.params.push_back({TParamType::list, {}, {}});
    return true;
  }
  if (a == "--item") {
    if (call.params.empty() || call.params.back().kind != TParamType::list || i + 2 >= words.size())
      return false;
    QString sub = arg(++i);
    call.params.back().items.emplace_back(sub, arg(++i));
    return true;
  }
  return false;
}

}  // namespace zepa::rpc_tool
