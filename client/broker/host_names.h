// The name look-ups of the transport: the server's address, and the local host's official name
// for the announcement. The official name is looked up once per process, on a thread of its own,
// so that no connection waits for a resolver that does not answer.
#pragma once

#include <netinet/in.h>

#include <functional>
#include <optional>
#include <string>

namespace zepa::broker::names {

struct Resolver {
  // The first IPv4 address of a name into `out`: 0, or the getaddrinfo error (EAI_...).
  std::function<int(const std::string& name, in_addr& out)> address;
  // The official name of a host name; nothing when the look-up fails.
  std::function<std::optional<std::string>(const std::string& name)> officialName;
};

// The system's resolver (getaddrinfo).
Resolver SystemResolver();

// Puts `resolver` in the place of the one in use and forgets the official name found so far, so
// that the next request looks it up again. Tests give one that answers without a network.
void Install(Resolver resolver);

// The first IPv4 address of name: 0, or the getaddrinfo error.
int AddressOf(const std::string& name, in_addr& out);

// The local host's name for the announcement: its official name once the look-up, started by
// the first request, has answered; `plain` (the host's own name) until then, or when it failed.
std::string LocalHostName(const std::string& plain);

}  // namespace zepa::broker::names
