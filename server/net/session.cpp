/*
 * Runs one client session from its announcement to its end. Handshake reads the announcement and
 * opens the second connection; RunSession then drops the first one and loops on the second,
 * reading a call, dispatching it and sending its reply before it reads the next. The reads, the
 * sends and the connect all take the stop descriptor and a time limit. Whichever way a session
 * ends, one line in the log gives the reason.
 */
#include "server/net/session.h"

#include <algorithm>
#include <variant>

#include "server/net/frame_reader.h"

namespace zepa::net {
namespace {

// The announcement comes with the connection; a client that has not sent it by then (or by the
// idle limit, when that is shorter) never will.
constexpr auto kAnnounceTimeout = std::chrono::seconds(30);
constexpr auto kCallBackTimeout = std::chrono::seconds(10);

class SessionLog {
 public:
  SessionLog(Log& log, int id) : log_(log), prefix_("session " + std::to_string(id) + ": ") {}
  void operator()(std::string_view text) const { log_.Line(prefix_ + std::string(text)); }

 private:
  Log& log_;
  std::string prefix_;
};

// `timed_out` is the caller's wording, since a time-out means a missing announcement in Handshake
// and a silent client in RunSession. The last return serves Handshake alone: RunSession asks only
// about outcomes that are not a frame.
std::string Describe(const ReadOutcome& o, std::string_view timed_out) {
  switch (o.status) {
    case ReadOutcome::Closed:
      return "the client closed the connection";
    case ReadOutcome::Truncated:
      return "the connection ended inside a frame";
    case ReadOutcome::Malformed:
      return "malformed frame: " + o.error;
    case ReadOutcome::Stopped:
      return "the server is stopping";
    case ReadOutcome::TimedOut:
      return std::string(timed_out);
    case ReadOutcome::Failed:
      return o.error;
    case ReadOutcome::Frame:
      break;
  }
  return "the first frame is not an announcement";
}

// Reads the announcement, calls the client back and answers. The call back goes to the address
// the connection came from, whatever address the client named, so a client cannot send the
// server to connect elsewhere.
Fd Handshake(Fd& announcing, const std::string& peer, const SessionSetup& setup,
             const SessionLog& note) {
  FrameReader reader(announcing.get(), setup.stop_fd);
  ReadOutcome first =
      reader.Next(Clock::now() + std::min<Clock::duration>(kAnnounceTimeout, setup.limits.idle));
  // Null when the frame holds some other message. The pointer leads into `first`, which must
  // therefore live as long as `a` is used.
  const auto* a = std::get_if<wire::Announcement>(&first.message);
  if (first.status != ReadOutcome::Frame || !a) {
    note("closed before the call back: " + Describe(first, "no announcement in time"));
    announcing.Abort();
    return {};
  }
  if (a->address != peer)
    note("announced address " + a->address + " differs from the connection's " + peer +
         "; calling back " + peer);
  std::string error;
  // The call back is made before anything is answered, so "accept" tells the client that the
  // second connection already stands. When it fails, the first connection is still open to carry
  // the reason.
  Fd back = Connect(peer, a->port, setup.stop_fd, kCallBackTimeout, error);
  if (!back) {
    note("cannot call back " + peer + ":" + std::to_string(a->port) + ": " + error);
    SendAll(announcing.get(), wire::BuildReply("cannot call back port " + std::to_string(a->port)),
            setup.stop_fd, Clock::now() + setup.limits.send);
    return {};
  }
  // If the answer cannot be delivered, returning an empty Fd also closes the new connection, which
  // `back` still owns.
  if (SendAll(announcing.get(), wire::BuildReply("accept"), setup.stop_fd,
              Clock::now() + setup.limits.send) != Wait::Ready) {
    note("the client left before the call back was accepted");
    return {};
  }
  note("called back " + peer + ":" + std::to_string(a->port) + " (host " + a->host + ")");
  return back;
}

}  // namespace

void RunSession(Fd announcing, int id, const SessionSetup& setup) {
  SessionLog note(setup.log, id);
  std::string peer = PeerAddress(announcing.get());
  note("connection from " + peer);
  Fd back = Handshake(announcing, peer, setup, note);
  // From here on only the second connection is used; without this the first would hold its
  // descriptor until the session ends.
  announcing.Reset();
  if (!back) return;

  // A lock wait ends as soon as the client hangs up or the server stops.
  rpc::SessionState state(id, peer, setup.services.locks, setup.services.patient_lists,
                          {back.get(), setup.stop_fd});
  FrameReader reader(back.get(), setup.stop_fd);
  const std::string idle = "silent for " + std::to_string(setup.limits.idle.count()) + " s";
  for (;;) {
    // The deadline starts afresh for each frame, after the last reply has gone out, so the time a
    // long call spends in Dispatch does not count as the client's silence.
    ReadOutcome o = reader.Next(Clock::now() + setup.limits.idle);
    if (o.status != ReadOutcome::Frame) {
      note("ended: " + Describe(o, idle));
      if (o.status == ReadOutcome::Malformed) back.Abort();
      return;
    }
    if (std::holds_alternative<wire::Bye>(o.message)) {
      // The result is not looked at, because the session ends here whether or not the client takes
      // the answer.
      SendAll(back.get(), wire::BuildReply(""), setup.stop_fd, Clock::now() + setup.limits.send);
      note("ended: #BYE#");
      return;
    }
    const auto* call = std::get_if<wire::Call>(&o.message);
    if (!call) {
      note("ended: an announcement inside a session");
      back.Abort();
      return;
    }
    std::string reply = setup.dispatcher.Dispatch(*call, state, setup.services).Encode();
    switch (SendAll(back.get(), reply, setup.stop_fd, Clock::now() + setup.limits.send)) {
      case Wait::Ready:
        continue;
      case Wait::TimedOut:
        note("ended: the client took no reply for " + std::to_string(setup.limits.send.count()) +
             " s");
        // The reset discards the part of the reply still unsent; an orderly close would leave the
        // system trying to deliver it to a client that is not reading.
        back.Abort();
        return;
      case Wait::Stopped:
        note("ended: the server is stopping");
        return;
      case Wait::Failed:
        note("ended: the reply could not be sent");
        return;
    }
  }
}

}  // namespace zepa::net
