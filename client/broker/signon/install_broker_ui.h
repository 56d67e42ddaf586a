// Gives the broker its user interface: the hourglass, message boxes, the sign-on window and the
// division window.
#pragma once

namespace zepa::broker {

void InstallBrokerUi();

}  // namespace zepa::broker
