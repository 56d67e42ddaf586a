// The main window's "Select &Report..." command: the query template window in the work area,
// started up once it shows.
#pragma once

namespace zepa::core {
class TfrmMain;
}

namespace zepa::reports {

class TfrmTemplate;

// Opens a template window and returns it.
TfrmTemplate* OpenSelectReport(core::TfrmMain& main);

// Makes the main window's "Select &Report..." open the template window.
void InstallSelectReport(core::TfrmMain& main);

}  // namespace zepa::reports
