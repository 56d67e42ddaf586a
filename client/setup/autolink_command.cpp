/*
 * Opens the window inside the main window, ties its life to the owner's and then loads the team.
 */
#include "client/setup/autolink_command.h"

#include <QMdiSubWindow>
#include <QPointer>

#include "client/mainwin/main/main_window.h"
#include "client/setup/autolink_records.h"
#include "client/setup/autolink_window.h"

namespace zepa::setup {

TfrmAutolinks* OpenAutoLinks(mainwin::TfrmMain& main, QWidget& owner, const QString& teamIEN) {
  auto* window = new TfrmAutolinks(main);
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(&owner, &QObject::destroyed, sub, &QObject::deleteLater);
  main.ActivateChildWindow(sub);
  // Start can close the window, and this pointer turns null once the window is destroyed.
  QPointer<TfrmAutolinks> alive(window);
  window->Start(teamIEN.left(TScTeam::kIENLength));
  return alive.data();
}

}  // namespace zepa::setup
