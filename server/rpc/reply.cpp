#include "server/rpc/reply.h"

#include "common/piece.h"
#include "common/wire.h"

namespace zepa::rpc {

Reply Reply::Lines(std::vector<std::string> lines) {
  return {Kind::Data, Join(lines, "\r\n")};
}
Reply Reply::Error(std::string text) {
  return {Kind::Error, std::move(text)};
}
Reply Reply::Refusal(std::string text) {
  return {Kind::Refusal, std::move(text)};
}

std::string Reply::Encode() const {
  switch (kind_) {
    case Kind::Error:
      return wire::BuildErrorReply(text_);
    case Kind::Refusal:
      return wire::BuildReply({}, text_);
    case Kind::Data:
      break;
  }
  return wire::BuildReply(text_);
}

}  // namespace zepa::rpc
