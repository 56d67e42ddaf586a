// Opening the auto-links window of a team from the window that shows the team.
#pragma once

#include <QString>

class QWidget;

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmAutolinks;

// A new auto-links window for the team, freed together with `owner`; nullptr when the team
// could not be read (the window closed itself).
TfrmAutolinks* OpenAutoLinks(mainwin::TfrmMain& main, QWidget& owner, const QString& teamIEN);

}  // namespace zepa::setup
