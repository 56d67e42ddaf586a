/*
 * Opens the patient assignment overview as a centred MDI child and ties that action, and the
 * reload of an open overview, to two callbacks of the main window.
 */
#include "client/patient/patient_command.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "client/core/main/main_window.h"
#include "client/core/main/memory_check.h"
#include "client/patient/patient_asgn.h"

namespace zepa::patient {
namespace {

constexpr int kTop = 10;

}  // namespace

TPatientAsgn* OpenPatientAssignment(core::TfrmMain& main) {
  if (!core::EnoughMemory())
    throw core::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Patient Assignment form"));
  auto* window = new TPatientAsgn(main);
  // Start can lead to the window closing, so the guarded pointer goes back to the caller: it reads
  // nullptr once the window is destroyed.
  QPointer<TPatientAsgn> alive = window;
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowFlags(sub->windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
  sub->adjustSize();
  // qMax keeps the left edge at 0 when the window is wider than the viewport.
  sub->move(qMax(0, (main.mdiArea->viewport()->width() - sub->width()) / 2), kTop);
  sub->show();
  main.mdiArea->setActiveSubWindow(sub);
  window->Start();
  return alive;
}

void InstallPatientAssignment(core::TfrmMain& main) {
  main.PatientAssignCommand = [&main] { OpenPatientAssignment(main); };
  main.PatientTeamsRefresh = [&main] {
    if (auto* overview = main.mdiArea->findChild<TPatientAsgn*>()) overview->RefreshTeams();
  };
}

}  // namespace zepa::patient
