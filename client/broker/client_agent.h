// Starts the client agent program before a new connection.
#pragma once

namespace zepa::broker {

// Starts "Tavro.Exe" from the folder named by the machine setting "BrokerDr", detached, when
// that folder is an absolute path and the file is there. Failures are ignored: the broker needs
// nothing from the agent.
void StartClientAgent();

}  // namespace zepa::broker
