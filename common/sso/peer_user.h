// Who is at the other end of a local connection, as the kernel tells it: the user of a Unix
// socket's peer, or the owner of the other end of a loopback TCP connection. Never what the
// peer says of itself. And this machine's name, which names the accounts.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace zepa::sso {

// The user id of the connected socket's peer: SO_PEERCRED for a Unix socket; for a TCP
// connection between two loopback addresses, the owner of the other end's socket in the
// kernel's table. Nothing for any other connection or when it cannot be told.
std::optional<uid_t> PeerUser(int socket);

// The login name of a user id; empty when it has none.
std::string UserName(uid_t uid);

// This machine's name; empty when it has none.
std::string MachineName();

}  // namespace zepa::sso
