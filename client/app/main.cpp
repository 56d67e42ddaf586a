// The program zepa: the application object, the main window and the shared windows, then the
// event loop until the main window closes.
#include <QApplication>
#include <QIcon>

#include <exception>

#include "client/app/start_up.h"
#include "client/mainwin/blocks/discharge_memo.h"
#include "client/mainwin/dates/enter_date.h"
#include "client/mainwin/dates/wait.h"
#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/patient/mlt_assign_command.h"
#include "client/patient/mt_reasgn_command.h"
#include "client/patient/patient_command.h"
#include "client/patient/wait_list.h"
#include "client/patient/waiting_list_command.h"
#include "client/reports/select_report_command.h"
#include "client/session/position_summary.h"
#include "client/session/team_summary.h"
#include "client/setup/ftee_command.h"
#include "client/setup/panel_capacity_command.h"
#include "client/setup/position_setup_command.h"
#include "client/setup/team_setup_command.h"
#include "client/ui/child_window.h"
#include "client/ui/fonts.h"
#include "common/help_or_version.h"

namespace {

constexpr const char* kUsage =
    "usage: zepa [S=SERVER] [P=PORT] [Qt's options]\n"
    "       zepa --help | --version\n"
    "SERVER=SERVER and PORT=PORT say the same, in any case. Without a server and its port the\n"
    "client asks for the server from its server list (File, Orvik Logon).\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the application object, which needs a display.
  if (auto answered = zepa::AnswerHelpOrVersion(argc, argv, "zepa", kUsage)) return *answered;
  zepa::mainwin::TZepaApplication app(argc, argv);
  // Task bars and window lists take the icon and the menu entry from these.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zepa")));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zepa"));
  zepa::app::PrepareApplication();
  QApplication::setFont(zepa::ui::FormFont());
  QApplication::setWindowIcon(zepa::ui::ProgramIcon());

  zepa::mainwin::TfrmMain* main = nullptr;
  try {
    main = new zepa::mainwin::TfrmMain;
  } catch (...) {
    // Too little memory to start: the handler says so and the program ends.
    zepa::mainwin::AppExceptionHandler().endApplication = [] {};
    zepa::mainwin::AppExceptionHandler().Handle(std::current_exception());
    return 1;
  }
  main->setAttribute(Qt::WA_DeleteOnClose);
  main->CommandLine = QApplication::arguments().mid(1);
  zepa::setup::InstallTeamSetup(*main);
  zepa::reports::InstallSelectReport(*main);
  zepa::setup::InstallFteeAndParameters(*main);
  zepa::setup::InstallPositionSetup(*main);
  zepa::patient::InstallPatientAssignment(*main);
  zepa::patient::InstallWaitingList(*main);
  zepa::patient::InstallMultipleAssignment(*main);
  zepa::patient::InstallMultipleReassignment(*main);
  zepa::setup::InstallPanelCapacity(*main);

  zepa::mainwin::TfrmEnterDate::CreateInstance(main);
  zepa::mainwin::TfrmWait::CreateInstance(main);
  zepa::mainwin::TFRMDISCHARGEMEMO::CreateInstance(main);
  new zepa::session::TdmcPosition(main->Broker(), main);
  new zepa::session::TdmcTeam(main->Broker(), main);
  zepa::patient::TfrmWaitList::CreateInstance(main);
  zepa::patient::InstallWaitingListOffer();

  main->show();
  return QApplication::exec();
}
