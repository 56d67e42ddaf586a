// Shows the position window or a staff window on the demo site as a user sees it:
//   position_preview PAGE [TEAM]   PAGE: general, settings, messages, history, staff (the staff
//                                  window of the first position), preceptor (its preceptor
//                                  window), staff1 (the main window's staff window) or lookup
//                                  (the staff lookup after a search for "MAR")
// TEAM is a demo team's name (default "IVORY TEAM"). It starts its own zepa-server on the demo
// data and signs on as the demo's administrator. Not a test.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "client/broker/broker.h"
#include "client/mainwin/main/main_window.h"
#include "client/setup/position_setup.h"
#include "client/setup/position_setup_command.h"
#include "client/setup/staff_assignment.h"
#include "client/setup/staff_lookup.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/server_process.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString page = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("general");
  const QString team = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("IVORY TEAM");
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  zepa::setup::TProfile profile;
  profile.TeamIEN = zepa::test::DemoTeamIen(main, team);
  if (profile.TeamIEN.isEmpty()) return 1;
  profile.TeamName = team;
  QTimer::singleShot(0, &main, [&] {
    zepa::setup::TfrmAssigned* window = zepa::setup::OpenPositionsOfTeam(main, profile);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabPositions"));
    const QString tab = page == QLatin1String("settings")   ? QStringLiteral("tabSettings")
                        : page == QLatin1String("messages") ? QStringLiteral("tabMessages")
                        : page == QLatin1String("history")  ? QStringLiteral("tabHistory")
                                                            : QStringLiteral("tabGeneral");
    tabs->setCurrentWidget(window->findChild<QWidget*>(tab));
    if (page == QLatin1String("staff") || page == QLatin1String("preceptor")) {
      window->OpenStaffWindow(page == QLatin1String("staff") ? 0 : 1);
    } else if (page == QLatin1String("lookup")) {
      auto* lookup = new zepa::setup::TfrmStaffLookUp(main.Broker(), window);
      lookup->show();
      lookup->txtLookup->setText(QStringLiteral("MAR"));
      lookup->Search();
    } else if (page == QLatin1String("staff1")) {
      zepa::setup::TProfile staff = window->Profile;
      staff.CallerWindow = nullptr;
      staff.UserClass = QStringLiteral("-1");
      window->close();
      zepa::setup::OpenStaffAssignment(main, staff, zepa::setup::StaffWindowKind::FromMain);
    }
  });
  return QApplication::exec();
}
