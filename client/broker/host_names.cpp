#include "client/broker/host_names.h"

#include <netdb.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace zepa::broker::names {
namespace {

// The official name as the look-up thread leaves it; shared with that thread, which may outlive
// the request that started it.
struct Official {
  std::mutex mutex;
  std::optional<std::string> name;  // set when the look-up has answered
};

struct Names {
  Resolver resolver = SystemResolver();
  std::shared_ptr<Official> official;  // none until the first request
};

Names& N() {
  static Names names;
  return names;
}

int SystemAddress(const std::string& name, in_addr& out) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  if (rc != 0) return rc;
  out = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return 0;
}

std::optional<std::string> SystemOfficialName(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  std::optional<std::string> official;
  if (found && found->ai_canonname && *found->ai_canonname) official = found->ai_canonname;
  ::freeaddrinfo(found);
  return official;
}

}  // namespace

Resolver SystemResolver() {
  return {SystemAddress, SystemOfficialName};
}

void Install(Resolver resolver) {
  N().resolver = std::move(resolver);
  N().official.reset();
}

int AddressOf(const std::string& name, in_addr& out) {
  return N().resolver.address(name, out);
}

std::string LocalHostName(const std::string& plain) {
  Names& n = N();
  if (!n.official) {
    n.official = std::make_shared<Official>();
    try {
      std::thread([lookup = n.resolver.officialName, official = n.official, plain] {
        std::optional<std::string> name = lookup(plain);
        std::lock_guard lock(official->mutex);
        official->name = name.value_or(plain);
      }).detach();
    } catch (const std::system_error&) {
      n.official->name = plain;  // no thread to spare: the plain name serves
    }
    return plain;
  }
  std::lock_guard lock(n.official->mutex);
  return n.official->name.value_or(plain);
}

}  // namespace zepa::broker::names
