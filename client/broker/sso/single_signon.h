// Signing on without codes through the authentication proxies the server names, and mapping
// this workstation's account to the user once the user has agreed and signed on with codes.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

class TRPCBroker;

namespace zepa::broker::sso {

// A refusal of the token sign-on.
class EAuthProxyException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How long one proxy is asked before the next is tried (10 seconds; tests shorten it).
int ProxyTimeLimitMs();
void SetProxyTimeLimitMs(int ms);

// The token from a proxy that found no mapping, kept once the user agreed to create one, for
// the rest of that sign-on; empty otherwise. Process-wide.
QString& PendingMappingToken();

// Given the lines of "XUS SIGNON SETUP" (lines 6 on name the proxy machines), asks each proxy
// in turn and signs on with the first token; true when signed on. Shows the proxies' failures,
// or on success the server's introduction.
bool TrySingleSignOn(TRPCBroker& broker, const QStringList& setup);

// After a sign-on with codes: a pending mapping token is sent once with "XUES TOKEN" and
// forgotten, whatever the answer, so it maps only the account of the user who agreed.
void MapPendingToken(TRPCBroker& broker);

}  // namespace zepa::broker::sso
