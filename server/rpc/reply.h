// What a procedure answers: result lines, a procedure error (the 0x18 form) or a refusal sent in
// the first header segment, which the client raises as an error with that text.
#pragma once

#include <string>
#include <vector>

namespace zepa::rpc {

class Reply {
 public:
  // Joined with "\r\n". A line break or end mark inside a line, or inside an error or refusal
  // text, is sent as "?".
  static Reply Lines(std::vector<std::string> lines);
  static Reply Error(std::string text);
  static Reply Refusal(std::string text);

  std::string Encode() const;  // the reply bytes, end byte included

 private:
  enum class Kind { Data, Error, Refusal };
  Reply(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

}  // namespace zepa::rpc
