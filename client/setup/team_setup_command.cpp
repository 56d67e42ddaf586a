/*
 * Opens the team window from the main window's command. OpenTeamSetup checks memory, lets the user
 * pick a team and hands its number, or "+1" for a new one, to ShowTeamWindow. That places the
 * window in the main area, blocks the command while it is open, and sets the team number before
 * Start, which works from it.
 */
#include "client/setup/team_setup_command.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include "client/datadict/gui/lookup.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/pickers.h"
#include "client/setup/team_profile.h"

namespace zepa::setup {

namespace {

constexpr int kTop = 10;

}  // namespace

TfrmTeamProfile* OpenTeamSetup(mainwin::TfrmMain& main) {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Team Setup form"));
  main.Pickers().PrepareTeamPicker(QStringLiteral("Select Team"), true,
                                   mainwin::TeamScreenRule::WhileActiveOnly);
  bool isNew = false;
  TFMLookUp& picker = *main.Pickers().FMLookUp1;
  if (!picker.Execute(isNew)) return nullptr;
  return ShowTeamWindow(
      main, isNew ? QStringLiteral("+1") : picker.SelectedIEN.left(TProfile::kIENLength));
}

TfrmTeamProfile* ShowTeamWindow(mainwin::TfrmMain& main, const QString& teamIEN) {
  auto* window = new TfrmTeamProfile(main);
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->adjustSize();
  // The frame around the window's fixed client width, no wider.
  sub->resize(window->width() + sub->width() - sub->contentsRect().width(), sub->height());
  // Centred across: an area of 1000 and a window of 600 give 200. A window wider than the area
  // starts at 0, so its left edge stays visible.
  sub->move(qMax(0, (main.ChildAreaSize().width() - sub->width()) / 2), kTop);
  main.ActivateChildWindow(sub);
  main.DisableWhileOpen(mainwin::MainCommand::TeamSetup, window);
  QCoreApplication::processEvents();
  window->setEnabled(false);
  window->Profile.TeamIEN = teamIEN;
  window->Start();
  return window;
}

void InstallTeamSetup(mainwin::TfrmMain& main) {
  main.TeamSetupCommand = [&main] { OpenTeamSetup(main); };
}

}  // namespace zepa::setup
