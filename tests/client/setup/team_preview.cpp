// Shows the team window on the demo site as a user sees it, for looking at its pages:
//   team_preview PAGE [TEAM]   PAGE: general, settings or history; TEAM: a demo team's name
//                              (default "IVORY TEAM", whose history has both kinds of entry),
//                              or NEW for a new team, whose name the window asks for
// It starts its own zepa-server on the demo data and signs on as the demo's administrator. Not a
// test.
#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>

#include "client/broker/broker.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/pickers.h"
#include "client/setup/team_profile.h"
#include "client/setup/team_setup_command.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/server_process.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString page = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("general");
  const QString team = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("IVORY TEAM");
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  const QString ien =
      team == QLatin1String("NEW") ? QStringLiteral("+1") : zepa::test::DemoTeamIen(main, team);
  if (ien.isEmpty()) return 1;
  // Shown once the event loop runs, so that a refusal box shows over a painted window.
  QTimer::singleShot(0, &main, [&] {
    auto* window = new zepa::setup::TfrmTeamProfile(main);
    QMdiSubWindow* sub = main.AddChildWindow(window);
    sub->adjustSize();
    // The frame around the window's fixed client width, no wider.
    sub->resize(window->width() + sub->width() - sub->contentsRect().width(), sub->height());
    sub->move(20, 10);
    window->Profile.TeamIEN = ien;
    window->Start();
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabTeam"));
    tabs->setCurrentWidget(window->findChild<QWidget*>(
        page == QLatin1String("settings")  ? QStringLiteral("tabSettings")
        : page == QLatin1String("history") ? QStringLiteral("tabHistory")
                                           : QStringLiteral("tabGeneral")));
    if (page == QLatin1String("history")) {
      auto* list = window->findChild<QListWidget*>(QStringLiteral("lstStatus"));
      if (list->count() > 1) {
        // The second entry opened for editing, as a double-click does.
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
      }
    }
  });
  return QApplication::exec();
}
