#include "server/rpc/reply.h"

#include "common/piece.h"
#include "common/wire.h"

namespace zepa::rpc {

namespace {

// A line holds no line break and no end mark, whatever went into it (a caller's text echoed in a
// message, a stored value): either would split the line or end the reply early. Each becomes "?".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == wire::kEndOfReply) c = '?';
  return text;
}

}  // namespace

Reply Reply::Lines(std::vector<std::string> lines) {
  for (std::string& line : lines) line = OneLine(std::move(line));
  return {Kind::Data, Join(lines, "\r\n")};
}
Reply Reply::Error(std::string text) {
  return {Kind::Error, OneLine(std::move(text))};
}
Reply Reply::Refusal(std::string text) {
  return {Kind::Refusal, OneLine(std::move(text))};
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
