#include "client/reports/select_report_command.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include "client/mainwin/main/main_window.h"
#include "client/reports/template.h"

namespace zepa::reports {

TfrmTemplate* OpenSelectReport(core::TfrmMain& main) {
  auto* window = new TfrmTemplate;
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->adjustSize();
  main.ActivateChildWindow(sub);
  QCoreApplication::processEvents();
  window->StartUp();
  return window;
}

void InstallSelectReport(core::TfrmMain& main) {
  main.SelectReportCommand = [&main] { OpenSelectReport(main); };
}

}  // namespace zepa::reports
