// Shows the panel capacity window on the demo site as a user sees it:
//   capacity_preview [all]   all: with "Active Only" unchecked, inactive teams included
// It starts its own zepa-server on the demo data and signs on as the demo's administrator. Not a
// test.
#include <QAction>
#include <QApplication>
#include <QTimer>

#include "client/mainwin/main/main_window.h"
#include "client/setup/panel_capacity_command.h"
#include "tests/support/qt/demo_sign_on.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/server_process.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool all = argc > 1 && QLatin1String(argv[1]) == QLatin1String("all");
  zepa::test::ServerProcess server({"--seed", "demo"}, std::chrono::seconds(120));
  zepa::mainwin::TfrmMain main;
  zepa::setup::InstallPanelCapacity(main);
  if (!zepa::test::SignOnToDemo(main, server)) return 1;
  main.resize(1220, 820);
  if (all) zepa::test::MainPart<QAction>(main, "ActiveOnly1")->setChecked(false);
  QTimer::singleShot(0, &main, [&] { main.findChild<QAction*>("PanelCapacity1")->trigger(); });
  return QApplication::exec();
}
