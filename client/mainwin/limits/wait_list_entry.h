// Putting a patient on a team's or position's waiting list.
#pragma once

#include <QString>

namespace zepa::mainwin {

// Files the entry with "SCMC WAIT LIST ENTRY" through the main window's broker (an empty
// `position` for a team entry), says "Placed on Waiting List" in the status line and has the
// patient assignment overview reload. A refusal by the server is said in the status line with
// a beep instead. Broker errors pass to the caller.
void WaitListEntry(const QString& dfn, const QString& team, const QString& position,
                   const QString& comment);

}  // namespace zepa::mainwin
