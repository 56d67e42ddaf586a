/*
 * Opens the patient assignment window inside the main window, either asking for the patient or
 * starting on one already chosen. Both ways share one helper that builds and shows the child
 * before it loads the patient. The main window reaches the asking way and the refresh of the team
 * list through two stored functions.
 */
#include "client/patient/patient_command.h"

#include <QMdiSubWindow>

#include <functional>

#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/patient/pat_lookup.h"
#include "client/patient/patient_asgn.h"
#include "client/ui/dialogs.h"

namespace zepa::patient {
namespace {

constexpr int kTop = 10;

// A new overview, shown; `start` loads its patient.
TPatientAsgn* NewOverview(mainwin::TfrmMain& main,
                          const std::function<void(TPatientAsgn&)>& start) {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Patient Assignment form"));
  auto* window = new TPatientAsgn(main);
  // Loading the patient can end in the window closing itself, and a closed sub-window is deleted
  // with its content. The guarded pointer is null by then, so the caller gets nullptr instead of a
  // dangling address.
  QPointer<TPatientAsgn> alive = window;
  QMdiSubWindow* sub = main.AddChildWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowFlags(sub->windowFlags() & ~(Qt::WindowMinMaxButtonsHint));
  sub->adjustSize();
  // Centred across the child area: with 800 pixels and a window of 600 the left edge lands at 100.
  // A window wider than the area starts at 0.
  sub->move(qMax(0, (main.ChildAreaSize().width() - sub->width()) / 2), kTop);
  sub->show();
  main.ActivateChildWindow(sub);
  start(*window);
  return alive;
}

}  // namespace

TPatientAsgn* OpenPatientAssignment(mainwin::TfrmMain& main) {
  return NewOverview(main, [](TPatientAsgn& w) { w.Start(); });
}

TPatientAsgn* OpenPatientAssignmentFor(mainwin::TfrmMain& main, const QString& dfn,
                                       const QString& name) {
  // The record checks of the patient lookup hold however the patient was chosen.
  if (!TfrmPatLookup(&main).CheckRecord(dfn, name)) return nullptr;
  if (auto* open = main.FindChildWindow<TPatientAsgn>()) {
    // The editor works on its own copy of the patient's number and refreshes this window after a
    // save, so the patient is not exchanged beneath it.
    if (open->Editor()) {
      ui::MessageDlg(ui::MsgKind::Information,
                     QStringLiteral("Close the open team assignment of ") +
                         open->PatientName().trimmed() + QStringLiteral(" first."),
                     ui::Button::Ok);
      return nullptr;
    }
    main.BringToFront(*open);
    open->StartFor(dfn, name);
    return open;
  }
  return NewOverview(main, [&](TPatientAsgn& w) { w.StartFor(dfn, name); });
}

void InstallPatientAssignment(mainwin::TfrmMain& main) {
  main.PatientAssignCommand = [&main] { OpenPatientAssignment(main); };
  main.PatientTeamsRefresh = [&main] {
    if (auto* overview = main.FindChildWindow<TPatientAsgn>()) overview->RefreshTeams();
  };
}

}  // namespace zepa::patient
