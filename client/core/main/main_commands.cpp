// The commands of the main window that open the child windows. Windows not written yet say so.
#include <QCoreApplication>

#include "client/broker/broker.h"
#include "client/core/helpers/server_helpers.h"
#include "client/core/main/main_window.h"

namespace zepa::core {

// TeamSetupCommand is tested at each click, so it may be set after the window is built; until then
// the click shows the notice.
void TfrmMain::TeamSetupClick() {
  if (TeamSetupCommand)
    TeamSetupCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::PositionSetupClick() {
  ShowUnderConstruction();
}

void TfrmMain::AssignStaffClick() {
  ShowUnderConstruction();
}

void TfrmMain::DirectPCFTEEClick() {
  ShowUnderConstruction();
}

void TfrmMain::PatientAssignClick() {
  if (PatientAssignCommand)
    PatientAssignCommand();
  else
    ShowUnderConstruction();
}

// Both modes end in the same notice, as the argument is ignored.
void TfrmMain::MultipleAssignmentClick(bool /*positionMode*/) {
  ShowUnderConstruction();
}

void TfrmMain::MultipleReassignmentClick(bool /*positionMode*/) {
  ShowUnderConstruction();
}

void TfrmMain::SelectReportClick() {
  if (SelectReportCommand)
    SelectReportCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::ZEPAParametersClick() {
  ShowUnderConstruction();
}

void TfrmMain::ResetClick() {
  // The broker is disconnected while the application still runs; quit() only asks the event loop
  // to end, so control returns from here first.
  RPCBroker1->setConnected(false);
  QCoreApplication::quit();
}

}  // namespace zepa::core
