// The commands of the main window that open the child windows. Windows not written yet say so.
#include <QCoreApplication>

#include "client/broker/broker.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"

namespace zepa::mainwin {

// The command is a callable that may be unset, and calling an empty one would throw, so it is
// tested first and the box is shown instead. The other commands down to ZEPAParametersClick follow
// the same pattern.
void TfrmMain::TeamSetupClick() {
  if (TeamSetupCommand)
    TeamSetupCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::PositionSetupClick() {
  if (PositionSetupCommand)
    PositionSetupCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::AssignStaffClick() {
  if (AssignStaffCommand)
    AssignStaffCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::DirectPCFTEEClick() {
  if (DirectPCFTEECommand)
    DirectPCFTEECommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::PatientAssignClick() {
  if (PatientAssignCommand)
    PatientAssignCommand();
  else
    ShowUnderConstruction();
}

// One callable serves both menu items: the Team item passes false, the Position item true.
void TfrmMain::MultipleAssignmentClick(bool positionMode) {
  if (MultipleAssignmentCommand)
    MultipleAssignmentCommand(positionMode);
  else
    ShowUnderConstruction();
}

// The flag has the same meaning as for MultipleAssignmentClick.
void TfrmMain::MultipleReassignmentClick(bool positionMode) {
  if (MultipleReassignmentCommand)
    MultipleReassignmentCommand(positionMode);
  else
    ShowUnderConstruction();
}

void TfrmMain::SelectReportClick() {
  if (SelectReportCommand)
    SelectReportCommand();
  else
    ShowUnderConstruction();
}

void TfrmMain::ZEPAParametersClick() {
  if (ZEPAParametersCommand)
    ZEPAParametersCommand();
  else
    ShowUnderConstruction();
}

// The connection is dropped before the application is asked to quit. The Exit item takes another
// way and closes the main window instead.
void TfrmMain::ResetClick() {
  RPCBroker1->setConnected(false);
  QCoreApplication::quit();
}

}  // namespace zepa::mainwin
