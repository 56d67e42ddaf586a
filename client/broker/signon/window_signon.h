// The sign-on with the window: server setup, single sign-on when the server offers it, else the
// sign-on window, then the user and broker information and the division choice.
#pragma once

class TRPCBroker;

namespace zepa::broker {

// True when the user is signed on; otherwise the broker's LogIn().ErrorText says why. A failed
// "XUS SIGNON SETUP", "XUS INTRO MSG" or "XUS DIVISION GET" is raised as the call raised it.
bool WindowSignOn(TRPCBroker& broker);

}  // namespace zepa::broker
