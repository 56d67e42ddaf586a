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

#include <cstdio>

#include "client/broker/broker.h"
#include "client/broker/signon/install_broker_ui.h"
#include "client/core/main/main_window.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/setup/position_setup.h"
#include "client/setup/position_setup_command.h"
#include "client/setup/staff_assignment.h"
#include "client/setup/staff_lookup.h"
#include "tests/support/server_process.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString page = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("general");
  const QString team = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("IVORY TEAM");
  zepa::broker::InstallBrokerUi();
  InstallDataDictWidgets();
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  const zepa::test::SeededUser& admin = server.user("HARPER,DANA");

  zepa::core::TfrmMain main;
  main.CommandLine = {QStringLiteral("S=127.0.0.1"), QStringLiteral("P=%1").arg(server.port())};
  main.show();
  main.RPCBroker1->setPresetCodes(QString::fromStdString(admin.access + ";" + admin.verify));
  main.RPCBroker1->LogIn().Division = QStringLiteral("500");
  main.Logon1->trigger();
  if (!main.RPCBroker1->Connected()) {
    std::fprintf(stderr, "could not sign on\n");
    return 1;
  }
  TFMLister teams;
  teams.setRPCBroker(main.RPCBroker1);
  teams.FileNumber = QStringLiteral("404.51");
  teams.ListerOptions = loPackedResults;
  teams.FetchList(nullptr);
  zepa::setup::TProfile profile;
  for (int i = 0; i < teams.RecordList.Count(); ++i) {
    const TFMFieldObj* name = teams.RecordList.Record(i)->FieldByNumber(QStringLiteral(".01"));
    if (name && name->ExternalValue == team) profile.TeamIEN = teams.RecordList.Record(i)->IEN;
  }
  if (profile.TeamIEN.isEmpty()) {
    std::fprintf(stderr, "no team %s\n", qPrintable(team));
    return 1;
  }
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
