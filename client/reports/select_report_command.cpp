/*
 * Adds a template window to the main window's work area and starts it once shown, both directly
 * and as the main window's command.
 */
#include "client/reports/select_report_command.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include "client/mainwin/main/main_window.h"
#include "client/reports/template.h"

namespace zepa::reports {

TfrmTemplate* OpenSelectReport(mainwin::TfrmMain& main) {
  auto* window = new TfrmTemplate;
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->adjustSize();
  main.ActivateChildWindow(sub);
  // Lets the window paint before StartUp's server calls hold up the event loop.
  QCoreApplication::processEvents();
  window->StartUp();
  return window;
}

void InstallSelectReport(mainwin::TfrmMain& main) {
  main.SelectReportCommand = [&main] { OpenSelectReport(main); };
}

}  // namespace zepa::reports
