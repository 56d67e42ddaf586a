#include "server/net/frame_reader.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace zepa::net {

ReadOutcome FrameReader::Next(Deadline deadline) {
  ReadOutcome out;
  for (;;) {
    if (!buf_.empty()) {
      wire::FrameResult r = wire::ParseFrame(buf_);
      if (r.status == wire::FrameResult::Complete) {
        buf_.erase(0, r.consumed);
        out.status = ReadOutcome::Frame;
        out.message = std::move(r.message);
        return out;
      }
      if (r.status == wire::FrameResult::Error) {
        out.status = ReadOutcome::Malformed;
        out.error = std::move(r.error);
        return out;
      }
    }
    switch (WaitFor(fd_, POLLIN, stop_fd_, deadline)) {
      case Wait::Ready:
        break;
      case Wait::Stopped:
        out.status = ReadOutcome::Stopped;
        return out;
      case Wait::TimedOut:
        out.status = ReadOutcome::TimedOut;
        return out;
      case Wait::Failed:
        out.error = std::string("poll: ") + std::strerror(errno);
        return out;
    }
    char chunk[wire::kReadChunk];
    ssize_t n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      // A frame's length has five digits, so the parser settles it within 100,010 bytes and
      // the buffer stays bounded.
      buf_.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno == ECONNRESET) {
      out.status = buf_.empty() ? ReadOutcome::Closed : ReadOutcome::Truncated;
      return out;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      out.error = std::string("recv: ") + std::strerror(errno);
      return out;
    }
  }
}

}  // namespace zepa::net
