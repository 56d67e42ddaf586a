/*
 * Turns a blocking socket into a sequence of whole frames. Next tries the parser on the buffered
 * bytes first and calls recv only when no frame is complete. The buffer outlives each call, so a
 * frame that arrived together with the one before it is returned without touching the socket.
 */
#include "server/net/frame_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zepa::net {

FrameReader::FrameReader(int fd, int stop_fd) : fd_(fd), stop_fd_(stop_fd) {
  // Reads block; writes say MSG_DONTWAIT themselves.
  int flags = fcntl(fd_, F_GETFL);
  // On a non-blocking socket recv would return EAGAIN at once, whatever the receive time-out, and
  // Next would spin.
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

bool FrameReader::LimitWait(std::chrono::milliseconds wait) {
  // Saves a system call while the time-out is unchanged. The initial 0 never matches, since Next
  // asks only for positive waits; a zero SO_RCVTIMEO would mean waiting without limit.
  if (wait == wait_) return true;
  timeval tv{static_cast<time_t>(wait.count() / 1000),
             static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
  if (setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) != 0) return false;
  wait_ = wait;
  return true;
}

bool FrameReader::Stopping() const {
  pollfd p{stop_fd_, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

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
    auto wait = kStopCheck;
    if (deadline) {
      // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as expired.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) {
        out.status = ReadOutcome::TimedOut;
        return out;
      }
      wait = std::min(wait, left);
    }
    if (!LimitWait(wait)) {
      // The status is still Failed, its default, here and after a recv error.
      out.error = std::string("setsockopt: ") + std::strerror(errno);
      return out;
    }
    char chunk[wire::kReadChunk];
    ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      // A frame's length has five digits, so the parser settles it within 100,010 bytes and
      // the buffer stays bounded.
      buf_.append(chunk, static_cast<size_t>(n));
    } else if (n == 0 || errno == ECONNRESET) {
      // Bytes left in the buffer are the start of an unfinished frame, which tells a cut-off frame
      // from an orderly end.
      out.status = buf_.empty() ? ReadOutcome::Closed : ReadOutcome::Truncated;
      return out;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
      // Reached when the time-out ran out or a signal came in; otherwise the loop goes round and
      // checks the deadline at its top.
      if (Stopping()) {
        out.status = ReadOutcome::Stopped;
        return out;
      }
    } else {
      out.error = std::string("recv: ") + std::strerror(errno);
      return out;
    }
  }
}

}  // namespace zepa::net
