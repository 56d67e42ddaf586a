// A plain sentence that tells a user what a broker error means, to stand beside the error's own
// text ("Error was: WSAECONNREFUSED") in the message box.
#pragma once

#include <QString>

class EBrokerError;

namespace zepa::mainwin {

// The sentence for the error of a broker talking to `server` on `port`; for a failed sign-on
// it names the sign-on's own reason (`signonText`, "User Cancelled Login Process"). Empty when
// there is nothing plainer to say.
QString PlainExplanation(const EBrokerError& error, const QString& server, int port,
                         const QString& signonText);

}  // namespace zepa::mainwin
