// Shows the waiting list window on the demo site as a user sees it. It starts its own
// zepa-server on the demo data and signs on as the demo's administrator. Not a test.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "client/mainwin/main/main_window.h"
#include "client/patient/patient_command.h"
#include "client/patient/waiting_list_command.h"
#include "client/session/team_summary.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/server_process.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  zepa::patient::InstallPatientAssignment(main);
  zepa::patient::InstallWaitingList(main);
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  // The team data module the program makes at start-up.
  new zepa::session::TdmcTeam(main.Broker(), &main);
  main.resize(1220, 820);
  QTimer::singleShot(0, &main, [&] { main.findChild<QAction*>("WaitingList1")->trigger(); });
  return QApplication::exec();
}
