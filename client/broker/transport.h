// The broker's wire transport over POSIX sockets: the callback opening, one call at a time, the
// time limit of a call, the reading of an abandoned reply, and the closing "#BYE#".
//
// The state behind it is process-wide and shared by every broker, as the process makes one call
// at a time on its one GUI thread: whether calls are time-limited (not in debug mode), the time
// limit, and for each connection opened and not yet closed whether it still owes the reply to an
// abandoned call (the next call on it reads that reply to its end first, within its own time
// limit) or is out of step with the server (its calls fail as a lost connection).
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "common/wire.h"

namespace zepa::broker::transport {

inline constexpr int kNoSocket = -1;

struct Reply {
  std::string data;         // without the final 0x04
  std::string security;     // first header segment: when not empty the call failed with it
  std::string application;  // second header segment
};

// Opens the callback connection to the broker listener at server:port and returns the socket
// that the server connected back on. Calls that follow, and the wait for the connection back,
// are abandoned after timeLimit seconds (one tenth of a second for 0 or less) unless debug is
// set. Raises EBrokerError.
int Open(bool debug, const QString& server, int port, int timeLimit);

// Sends one call and reads its reply, the whole within timeLimit seconds. A reply whose data
// begin with 0x18 raises code 20002 with the server's text as function text; a part that does not
// fit its length field raises before anything is sent.
Reply Call(int socket, std::string_view procedure, std::string_view version,
           const std::vector<zepa::wire::Param>& params, int timeLimit);

// Sends a message proper (without the envelope) and reads its reply.
Reply SendRaw(int socket, std::string_view message);

// Sends "#BYE#", reads its reply and closes the socket. Does nothing for a socket that this
// layer did not open or has closed already. The socket is closed even when the farewell fails,
// and without the farewell when the connection owes a reply or is out of step.
void Close(int socket);

// Close, swallowing a network error.
void StopQuietly(int socket) noexcept;

// True when a call on the socket was abandoned and its reply has not been read since.
bool ReplyOwed(int socket);

}  // namespace zepa::broker::transport
