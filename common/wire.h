// The broker wire format: field encodings, the messages a client writes, the replies a server
// writes, and incremental parsers for both directions.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zepa::wire {

inline constexpr std::string_view kEnvelope = "{XWB}";
inline constexpr std::string_view kHeader = "007XWB;;;;";
inline constexpr std::string_view kAnnounceVersion = "1.108";
inline constexpr char kEndOfReply = '\x04';
inline constexpr char kServerError = '\x18';
inline constexpr char kEmptyListValue = '\x01';
inline constexpr size_t kMaxL3 = 999;
inline constexpr size_t kMaxL5 = 99999;
inline constexpr size_t kMaxVersion = 255;
inline constexpr size_t kReadChunk = 32767;

// Raised when a field does not fit its length field or holds a 0x00 byte. `what()` names the part.
class LimitError : public std::length_error {
 public:
  using std::length_error::length_error;
};

// Field encodings. L3/L5/T5 throw LimitError when the length does not fit; `what` names the field.
std::string L3(std::string_view x, std::string_view what = "field");
std::string L5(std::string_view x, std::string_view what = "field");
std::string V(std::string_view x, std::string_view what = "version");
std::string T5(size_t n, std::string_view what = "message");

enum class Kind : unsigned char { Literal = 0, Reference = 1, List = 2, Undefined = 3 };

struct Param {
  Kind kind = Kind::Undefined;
  std::string value;
  std::vector<std::pair<std::string, std::string>> list;  // subscript, value in list order
};

// The message proper (without the envelope) of a call. Empty list values must already have been
// replaced by 0x01 by the caller that owns the list. Throws LimitError naming the parameter
// ("Param[2].Mult[\"X\"]") when a part is too long or holds 0x00.
std::string BuildCall(std::string_view procedure, std::string_view version,
                      const std::vector<Param>& params);
// The same message appended to `out` (which may hold the envelope already); on LimitError
// `out` is left as it was.
void AppendCall(std::string& out, std::string_view procedure, std::string_view version,
                const std::vector<Param>& params);
std::string BuildAnnouncement(std::string_view address, unsigned port, std::string_view host);
std::string ByeMessage();  // "0001000005#BYE#"

// --- server side: parsing what the client writes ---------------------------------------------

struct Announcement {
  std::string address;
  unsigned port = 0;
  std::string host;
};
struct Call {
  std::string procedure;
  std::string version;
  std::vector<Param> params;  // Undefined parameters never travel, so none appear here
};
struct Bye {};
using Message = std::variant<Announcement, Call, Bye>;

struct FrameResult {
  enum Status { NeedMore, Complete, Error } status = NeedMore;
  size_t consumed = 0;  // bytes of the buffer taken by a complete frame
  Message message;
  std::string error;  // why the frame was refused
};

// Looks at the start of buf (envelope included). A frame whose length fields lie, that carries
// the wrong envelope or that breaks the protocol's limits is an Error; a short buffer NeedMore.
FrameResult ParseFrame(std::string_view buf);

// --- server side: writing replies ------------------------------------------------------------

// Two header segments (each at most 255 bytes), the data and the end byte.
std::string BuildReply(std::string_view data, std::string_view security = {},
                       std::string_view application = {});
std::string BuildErrorReply(std::string_view text);  // data begins with 0x18

// --- client side: reading replies ------------------------------------------------------------

// Incremental reader of one reply. Feed it each chunk as it was received: the reply ends with its
// first 0x04 after the header segments (0x04 is never part of reply data), so that whatever
// follows it in the chunk is not taken for this reply.
class ReplyReader {
 public:
  enum State { Header1Length, Header1, Header2Length, Header2, Data, Done };
  // Consumes what belongs to this reply and returns how many bytes of the chunk it took.
  size_t Feed(std::string_view chunk);
  State state() const { return state_; }
  bool done() const { return state_ == Done; }
  const std::string& security() const { return seg1_; }
  const std::string& application() const { return seg2_; }
  const std::string& data() const { return data_; }  // without the final 0x04 once done
  // Moves the two segments and the data out, in that order, into the three strings.
  void Take(std::string& security, std::string& application, std::string& data);
  // Bytes still wanted to finish the current header field (0 while reading data).
  size_t HeaderBytesWanted() const;

 private:
  State state_ = Header1Length;
  size_t want_ = 0;
  std::string seg1_, seg2_, data_;
};

}  // namespace zepa::wire
