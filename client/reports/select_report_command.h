// The main window's "Select &Report..." command: the query template window in the work area,
// started up once it shows.
#pragma once

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::reports {

class TfrmTemplate;

// Opens a template window and returns it.
TfrmTemplate* OpenSelectReport(mainwin::TfrmMain& main);

// Makes the main window's "Select &Report..." open the template window.
void InstallSelectReport(mainwin::TfrmMain& main);

}  // namespace zepa::reports
