// What the preview programs of the windows share: a demo server of their own and the main window
// signed on to it as the demo's administrator.
#pragma once

#include "client/mainwin/main/main_window.h"
#include "tests/support/server_process.h"

namespace zepa::test {

// Installs the broker and data-dictionary windows, shows `main` and signs it on to `server` (a
// demo site) as HARPER,DANA in division 500. False (with a line on standard error)
// when the sign-on fails.
bool SignOnToDemo(mainwin::TfrmMain& main, const ServerProcess& server);

// The entry number of the team named `name`; empty (with a line on standard error) when there is
// none.
QString DemoTeamIen(mainwin::TfrmMain& main, const QString& name);

}  // namespace zepa::test
