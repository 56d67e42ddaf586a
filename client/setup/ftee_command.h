// The main window's "Direct PC FTEE" and "ZEPA Parameters" commands.
#pragma once

#include <QString>
#include <QStringList>

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::setup {

class TfrmPCFtee;

// Raises EInsufficientMemory when memory is short; picks an active team, reads its primary care
// positions and shows them in a new FTEE window. Returns the window, or nullptr when no team
// was picked or the team has no primary care position (which is said).
TfrmPCFtee* OpenDirectPCFtee(mainwin::TfrmMain& main);
// Shows the team's lines of "SC FTEE BUILD LIST" in a new FTEE window among the main window's
// child windows.
TfrmPCFtee* ShowDirectPCFtee(mainwin::TfrmMain& main, const QStringList& lines,
                             const QString& teamName);

// Makes "Direct PC FTEE" and "ZEPA Parameters" open their windows.
void InstallFteeAndParameters(mainwin::TfrmMain& main);

}  // namespace zepa::setup
