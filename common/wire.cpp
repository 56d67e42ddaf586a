/*
 * Writes and reads the messages between client and server, in which most parts are preceded by
 * their length in fixed-width decimal digits. The Build and Append functions check limits and
 * compose calls, announcements, the disconnect and replies. ParseFrame waits until a whole frame
 * is in the buffer, then ParseBody tells the message kinds apart and reads them through Cursor,
 * which keeps every step within its text. ReplyReader takes replies in chunks of any size and
 * carries its state from one Feed to the next.
 */
#include "common/wire.h"

#include <algorithm>
#include <charconv>

namespace zepa::wire {
namespace {

// Digits(42, 5) gives "00042". A number too large for the width would lose its leading digits, so
// the limit must be checked before the call.
std::string Digits(size_t n, int width) {
  std::string s(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0 && n; --i, n /= 10) s[static_cast<size_t>(i)] = char('0' + n % 10);
  return s;
}

// `what` names the field in an error; it is a callable so that names are made only on failure.
template <class Name>
void CheckNoNul(std::string_view x, const Name& what) {
  if (x.find('\0') != std::string_view::npos)
    throw LimitError(std::string(what()) + " holds a 0x00 byte, which cannot be sent");
}

// "abc" with width 3 is appended as "003abc". Both checks come before the first append, so out is
// unchanged when one of them throws. The digits are filled in from the right over the zeros.
template <class Name>
void AppendLength(std::string& out, std::string_view x, size_t max, int width, const Name& what) {
  CheckNoNul(x, what);
  if (x.size() > max)
    throw LimitError(std::string(what()) + " is " + std::to_string(x.size()) +
                     " characters long; at most " + std::to_string(max) + " can be sent");
  size_t at = out.size();
  out.append(static_cast<size_t>(width), '0');
  for (size_t n = x.size(), i = at + static_cast<size_t>(width); n; n /= 10)
    out[--i] = char('0' + n % 10);
  out.append(x);
}

std::string Length(std::string_view x, size_t max, int width, std::string_view what) {
  std::string out;
  AppendLength(out, x, max, width, [what] { return what; });
  return out;
}

std::string ParamName(size_t index) {
  return "Param[" + std::to_string(index) + "]";
}

}  // namespace

std::string L3(std::string_view x, std::string_view what) {
  return Length(x, kMaxL3, 3, what);
}
std::string L5(std::string_view x, std::string_view what) {
  return Length(x, kMaxL5, 5, what);
}

// The length goes out as one raw byte, not as digits, so kMaxVersion must stay within 255. An
// empty version is sent as "0", with length byte 1.
std::string V(std::string_view x, std::string_view what) {
  if (x.empty()) x = "0";
  CheckNoNul(x, [what] { return what; });
  if (x.size() > kMaxVersion)
    throw LimitError(std::string(what) + " is longer than " + std::to_string(kMaxVersion) +
                     " characters");
  std::string s = "|";
  s += static_cast<char>(static_cast<unsigned char>(x.size()));
  s += x;
  return s;
}

// Gives just the length digits; the caller puts the n characters after them.
std::string T5(size_t n, std::string_view what) {
  if (n > kMaxL5)
    throw LimitError(std::string(what) + " is " + std::to_string(n) + " characters long; at most " +
                     std::to_string(kMaxL5) + " can be sent");
  return Digits(n, 5);
}

std::string BuildCall(std::string_view procedure, std::string_view version,
                      const std::vector<Param>& params) {
  std::string out;
  AppendCall(out, procedure, version, params);
  return out;
}

// The parameter string and the list data are collected first and all limits tested before out
// grows, so a LimitError leaves out as it was. The message is added behind what out already holds.
void AppendCall(std::string& out, std::string_view procedure, std::string_view version,
                const std::vector<Param>& params) {
  std::string s, lists;
  bool has_list = false;
  for (size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    auto name = [i] { return ParamName(i); };
    switch (p.kind) {
      case Kind::Undefined:
        // Nothing is sent in its place, so the parameters after it arrive one position earlier.
        // Error names still count by the position in params.
        continue;
      case Kind::Literal:
      case Kind::Reference: {
        std::string entry(1, p.kind == Kind::Literal ? '0' : '1');
        entry += p.value;
        // The kind digit is part of the entry and counts towards its limit: the literal "abc" is
        // sent as "0040abc".
        AppendLength(s, entry, kMaxL3, 3, name);
        break;
      }
      case Kind::List:
        // The parameter string holds just this marker, "0032.x"; the items travel after the call
        // block, in the order of the parameters.
        AppendLength(s, "2.x", kMaxL3, 3, name);
        has_list = true;
        if (p.list.empty()) break;
        for (const auto& item : p.list) {
          auto entry = [&] { return ParamName(i) + ".Mult[" + item.first + "]"; };
          AppendLength(lists, item.first, kMaxL3, 3, [&] { return entry() + " subscript"; });
          AppendLength(lists, item.second, kMaxL3, 3, entry);
        }
        // A subscript of length zero, which ParseParams takes as the end of this list.
        lists += "000";
        break;
    }
  }
  CheckNoNul(procedure, [] { return "RemoteProcedure"; });
  if (version.empty()) version = "0";
  CheckNoNul(version, [] { return "RpcVersion"; });
  if (version.size() > kMaxVersion)
    throw LimitError("RpcVersion is longer than " + std::to_string(kMaxVersion) + " characters");
  // T5(N) + V(W) + L5(H + L5(F + P + "^" + L5(S))) + lists, written into one buffer.
  size_t a = 1 + procedure.size() + 1 + 5 + s.size();
  // These sums must match the writes below byte for byte. For a one-letter procedure, version "0"
  // and no parameters, a is 1 + 1 + 1 + 5 = 8, b is the header's size plus 13, and n is b + 8.
  size_t b = kHeader.size() + 5 + a;
  size_t n = 2 + version.size() + 5 + b + lists.size();
  if (s.size() > kMaxL5 || a > kMaxL5 || b > kMaxL5)
    throw LimitError("the call body is " + std::to_string(b) + " characters long; at most " +
                     std::to_string(kMaxL5) + " can be sent");
  if (n > kMaxL5)
    throw LimitError("message is " + std::to_string(n) + " characters long; at most " +
                     std::to_string(kMaxL5) + " can be sent");
  size_t at = out.size();
  // Grown once to the final size, the 5 being the digits of n itself. The write pointer is taken
  // afterwards because resize may move the buffer.
  out.resize(at + 5 + n);
  char* p = out.data() + at;
  auto put = [&p](std::string_view x) { p = std::copy(x.begin(), x.end(), p); };
  auto digits5 = [&p](size_t v) {
    for (int i = 4; i >= 0; --i, v /= 10) p[i] = char('0' + v % 10);
    p += 5;
  };
  digits5(n);
  *p++ = '|';
  *p++ = static_cast<char>(static_cast<unsigned char>(version.size()));
  put(version);
  digits5(b);
  put(kHeader);
  digits5(a);
  *p++ = has_list ? '1' : '0';
  put(procedure);
  *p++ = '^';
  digits5(s.size());
  put(s);
  put(lists);
}

std::string BuildAnnouncement(std::string_view address, unsigned port, std::string_view host) {
  std::string body = "TCPconnect^" + std::string(address) + "^" + std::to_string(port) + "^" +
                     std::string(host) + "^";
  std::string c = V(kAnnounceVersion);
  // The leading length counts the version part, the five digits of the body's length and the body:
  // with 5 and 40 characters it is 5 + 5 + 40, sent as "00050".
  return T5(c.size() + 5 + body.size()) + c + L5(body, "announcement");
}

std::string ByeMessage() {
  // The inner call gives "00005#BYE#", ten characters, and the outer one "0001000005#BYE#".
  return L5(L5("#BYE#"));
}

// --- parsing ---------------------------------------------------------------------------------

namespace {

// A cursor over a complete frame body; every read checks the bounds it claims.
struct Cursor {
  // pos never passes buf.size(), so the subtractions below cannot wrap, and comparing what is left
  // avoids adding a length from the wire to pos. Fields are views into buf, which must outlive
  // them.
  std::string_view buf;
  size_t pos = 0;
  std::string error = {};

  bool Fail(std::string why) {
    // The first failure is kept, as it names the cause.
    if (error.empty()) error = std::move(why);
    return false;
  }
  bool Number(int width, size_t& out) {
    if (buf.size() - pos < static_cast<size_t>(width)) return Fail("length field cut short");
    size_t n = 0;
    for (int i = 0; i < width; ++i) {
      char c = buf[pos + static_cast<size_t>(i)];
      if (c < '0' || c > '9') return Fail("length field is not a number");
      n = n * 10 + static_cast<size_t>(c - '0');
    }
    // Moved after all digits have passed, so a failed Number leaves pos at the start of the
    // length.
    pos += static_cast<size_t>(width);
    out = n;
    return true;
  }
  bool Field(int width, std::string_view& out) {
    size_t n;
    if (!Number(width, n)) return false;
    // Here the length has already been read, so after this failure the cursor does not stand at
    // the start of the field.
    if (buf.size() - pos < n) return Fail("field length runs past the frame");
    out = buf.substr(pos, n);
    pos += n;
    return true;
  }
  bool AtEnd() const { return pos == buf.size(); }
};

// The parameter string gets a cursor of its own, while lists is shared by all parameters: each
// list goes on where the one before it ended.
bool ParseParams(std::string_view s, Cursor& lists, std::vector<Param>& out, std::string& error) {
  Cursor c{s};
  while (!c.AtEnd()) {
    std::string_view entry;
    if (!c.Field(3, entry)) return (error = "parameter string: " + c.error), false;
    if (entry.empty()) return (error = "empty parameter entry"), false;
    Param p;
    switch (entry[0]) {
      case '0':
        p.kind = Kind::Literal;
        break;
      case '1':
        p.kind = Kind::Reference;
        break;
      case '2':
        p.kind = Kind::List;
        break;
      default:
        return (error = "unknown parameter kind"), false;
    }
    // Without the kind digit. For a list this leaves the ".x" of the marker that AppendCall
    // writes.
    p.value = entry.substr(1);
    if (p.kind == Kind::List && !lists.AtEnd()) {
      // Entries run until the end entry "000" (an empty list sends no entries at all).
      for (;;) {
        std::string_view sub, value;
        if (!lists.Field(3, sub)) return (error = "list data: " + lists.error), false;
        if (sub.empty()) break;
        if (!lists.Field(3, value)) return (error = "list data: " + lists.error), false;
        p.list.emplace_back(sub, value);
      }
    }
    out.push_back(std::move(p));
  }
  return true;
}

}  // namespace

namespace {

// Returns false so that a caller can record the reason and give up in one statement.
bool Refuse(FrameResult& r, std::string why) {
  r.error = std::move(why);
  return false;
}

// The message of a complete frame body into r.message; false with r.error when it is refused.
bool ParseBody(std::string_view body, FrameResult& r) {
  if (body.empty()) return Refuse(r, "empty frame");
  // A call or an announcement starts with the version part and so with "|"; the disconnect starts
  // with a length digit.
  if (body[0] != '|') {
    // The disconnect: L5("#BYE#") and nothing else.
    Cursor c{body};
    std::string_view text;
    if (!c.Field(5, text) || !c.AtEnd() || text != "#BYE#") return Refuse(r, "unrecognised frame");
    r.message = Bye{};
    return true;
  }
  if (body.size() < 2) return Refuse(r, "version field cut short");
  // Read as unsigned so that lengths from 128 up do not turn negative.
  size_t vlen = static_cast<unsigned char>(body[1]);
  if (body.size() < 2 + vlen) return Refuse(r, "version length runs past the frame");
  std::string_view version = body.substr(2, vlen);
  Cursor c{body, 2 + vlen};
  std::string_view block;
  if (!c.Field(5, block)) return Refuse(r, c.error);

  // A call's block starts with the digits of its header length, so it cannot be taken for an
  // announcement.
  if (block.starts_with("TCPconnect^")) {
    if (!c.AtEnd()) return Refuse(r, "announcement has trailing bytes");
    // When p2 is npos, p2 + 1 wraps to 0 and p3 finds an earlier caret. That is why p2 is tested
    // as well as p3.
    size_t p1 = block.find('^'), p2 = block.find('^', p1 + 1), p3 = block.find('^', p2 + 1);
    if (p2 == std::string_view::npos || p3 == std::string_view::npos)
      return Refuse(r, "announcement malformed");
    std::string_view port = block.substr(p2 + 1, p3 - p2 - 1);
    unsigned number = 0;
    auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    // The number must fill the whole field: for "80x" ptr stops at the "x", and an empty field
    // gives an error code.
    if (ec != std::errc() || ptr != port.data() + port.size() || number == 0 || number > 65535)
      return Refuse(r, "announcement port malformed");
    Announcement& a = r.message.emplace<Announcement>();
    a.address = block.substr(p1 + 1, p2 - p1 - 1);
    a.port = number;
    size_t p4 = block.find('^', p3 + 1);
    // The host runs to the fourth caret, or to the end of the block when there is none.
    a.host = block.substr(p3 + 1, p4 == std::string_view::npos ? p4 : p4 - p3 - 1);
    return true;
  }

  // A call: H + L5(F + P + "^" + L5(S)), then the list data.
  Cursor inner{block};
  std::string_view header, a;
  if (!inner.Field(3, header) || header != "XWB;;;;") return Refuse(r, "call header malformed");
  if (!inner.Field(5, a) || !inner.AtEnd()) return Refuse(r, "call body malformed");
  if (a.empty() || (a[0] != '0' && a[0] != '1')) return Refuse(r, "list flag malformed");
  // The search starts after the list flag, and the first caret ends the name: in "0P^00000" it is
  // at 2, which leaves "P".
  size_t caret = a.find('^', 1);
  if (caret == std::string_view::npos) return Refuse(r, "procedure name not ended");
  Cursor sc{a.substr(caret + 1)};
  std::string_view params;
  if (!sc.Field(5, params) || !sc.AtEnd()) return Refuse(r, "parameter string malformed");
  // Placed in the result before the parameters are read, so a call refused further down leaves a
  // partly filled message. Use r.message only when the status is Complete.
  Call& call = r.message.emplace<Call>();
  call.procedure = a.substr(1, caret - 1);
  call.version = version;
  // List data starts right after the call block and runs to the end of the body.
  Cursor lists{body, c.pos};
  std::string why;
  if (!ParseParams(params, lists, call.params, why)) return Refuse(r, std::move(why));
  if (!lists.AtEnd()) return Refuse(r, "list data left over");
  return true;
}

}  // namespace

FrameResult ParseFrame(std::string_view buf) {
  FrameResult r;
  size_t have = std::min(buf.size(), kEnvelope.size());
  // Compares as much as has arrived, so a wrong first byte is refused at once instead of waiting
  // for more.
  if (buf.substr(0, have) != kEnvelope.substr(0, have)) {
    r.status = FrameResult::Error;
    r.error = "frame does not begin with the envelope";
    return r;
  }
  if (buf.size() < kEnvelope.size() + 5) return r;
  Cursor head{buf, kEnvelope.size()};
  size_t n;
  if (!head.Number(5, n)) {
    r.status = FrameResult::Error;
    r.error = head.error;
    return r;
  }
  // Not all here yet: the result goes back with nothing consumed, and the caller tries again with
  // a longer buffer that still starts at this frame.
  if (buf.size() < head.pos + n) return r;
  // Set before the body is parsed, so it gives the frame's size for a refused body too.
  r.consumed = head.pos + n;
  r.status = ParseBody(buf.substr(head.pos, n), r) ? FrameResult::Complete : FrameResult::Error;
  return r;
}

// --- replies ---------------------------------------------------------------------------------

std::string BuildReply(std::string_view data, std::string_view security,
                       std::string_view application) {
  auto seg = [](std::string_view x) {
    // The length is a single byte, so a longer segment is cut to 255 characters without an error.
    if (x.size() > 255) x = x.substr(0, 255);
    std::string s(1, static_cast<char>(static_cast<unsigned char>(x.size())));
    s += x;
    return s;
  };
  std::string out = seg(security) + seg(application);
  out.reserve(out.size() + data.size() + 1);
  out += data;
  out += kEndOfReply;
  return out;
}

std::string BuildErrorReply(std::string_view text) {
  // The mark is the first character of the data, ahead of the text.
  std::string data(1, kServerError);
  data += text;
  return BuildReply(data);
}

// Tells how many bytes can be read without running into the data; it is 0 once the headers are
// complete.
size_t ReplyReader::HeaderBytesWanted() const {
  switch (state_) {
    case Header1Length:
    case Header2Length:
      return 1;
    case Header1:
    case Header2:
      return want_;
    default:
      return 0;
  }
}

// Moves the parts out, so it serves once for a finished reply. state_ is not reset, and a reader
// that is Done takes no more input.
void ReplyReader::Take(std::string& security, std::string& application, std::string& data) {
  security = std::move(seg1_);
  application = std::move(seg2_);
  data = std::move(data_);
}

// Returns how much of the chunk was used; after the end of a reply the remainder is left to the
// caller.
size_t ReplyReader::Feed(std::string_view chunk) {
  size_t used = 0;
  while (used < chunk.size() && state_ != Done) {
    switch (state_) {
      case Header1Length:
      case Header2Length:
        want_ = static_cast<unsigned char>(chunk[used++]);
        // A length of 0 skips the segment's text state. This arithmetic needs the enumerators in
        // the order of the reply, with each length directly before its text.
        state_ = want_ ? State(state_ + 1) : State(state_ + 2);
        break;
      case Header1:
      case Header2: {
        std::string& seg = state_ == Header1 ? seg1_ : seg2_;
        size_t take = std::min(want_, chunk.size() - used);
        seg.append(chunk.substr(used, take));
        used += take;
        // want_ holds what is still missing, so a segment may be spread over several chunks.
        want_ -= take;
        if (!want_) state_ = State(state_ + 1);
        break;
      }
      case Data: {
        std::string_view rest = chunk.substr(used);
        // The first end mark finishes the reply: with "ab", the mark and "cd" left, "ab" is
        // stored, three bytes are used and "cd" stays. Without a mark, end is npos and substr
        // takes the whole rest.
        size_t end = rest.find(kEndOfReply);
        data_.append(rest.substr(0, end));
        if (end == std::string_view::npos) {
          used = chunk.size();
        } else {
          used += end + 1;
          state_ = Done;
        }
        break;
      }
      case Done:
        break;
    }
  }
  return used;
}

}  // namespace zepa::wire
