// The client agent's folder ("BrokerDr") and its help file, which the broker's windows use
// while they are open.
#pragma once

#include <QString>

namespace zepa::settings {

// "tavro.hlp" in the folder named by "BrokerDr", or "tavro.hlp" alone when none is named.
QString AgentHelpFile();

}  // namespace zepa::settings
