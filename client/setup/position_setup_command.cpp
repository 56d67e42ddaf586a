/*
 * Opens the position setup window and the staff assignment window from the main window's commands
 * or from a team window. Each path fills a TProfile, which carries the chosen team, and for staff
 * the chosen position, into the window it opens. Both menu paths first run the shared team picker;
 * the path from a team window takes the profile it is given. The position paths meet in one helper
 * that refuses a second window, ties the new one to its caller and starts it last, once its
 * profile is set.
 */
#include "client/setup/position_setup_command.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include "client/datadict/gui/lookup.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/pickers.h"
#include "client/session/position_summary.h"
#include "client/setup/position_setup.h"
#include "client/setup/staff_assignment.h"
#include "client/ui/dialogs.h"

namespace zepa::setup {

namespace {

TfrmAssigned* ShowPositionWindow(mainwin::TfrmMain& main, const TProfile& profile,
                                 const std::function<void()>& whenClosed = {}) {
  // One position window at a time.
  if (main.FindChildWindow<TfrmAssigned>()) return nullptr;
  auto* window = new TfrmAssigned(main);
  QMdiSubWindow* sub = main.AddChildWindow(window);
  // Closing destroys the subwindow together with the form inside it, so the returned pointer is
  // good only while the window is open.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->adjustSize();
  // Adds the subwindow's side frame to the form's own width: a 625 wide form in a subwindow of 641
  // with 625 inside gives 641. The height stays as adjustSize left it.
  sub->resize(window->width() + sub->width() - sub->contentsRect().width(), sub->height());
  sub->move(0, 0);
  main.ActivateChildWindow(sub);
  main.DisableWhileOpen(mainwin::MainCommand::PositionSetup, window);
  main.DisableWhileOpen(mainwin::MainCommand::AssignStaff, window);
  // The caller is the connection's context object, so the callback is dropped if the caller is
  // destroyed first. Without a caller window the callback is not connected at all.
  if (whenClosed && profile.CallerWindow)
    QObject::connect(window, &TfrmAssigned::Closed, profile.CallerWindow, whenClosed);
  // The team window that opened it waits until it closes; it is disabled before the position
  // window starts, so that the focus the start-up gives stays in the position window.
  if (profile.CallerWindow) profile.CallerWindow->setEnabled(false);
  QCoreApplication::processEvents();
  window->setEnabled(false);
  window->Profile = profile;
  window->Start();
  return window;
}

// The name of the team, read from the server by its entry number.
QString TeamNameOf(TRPCBroker& broker, const QString& teamIEN) {
  // Node 0 holds caret-separated fields and the name is the first: for team 12 the node read is
  // ^SCTM(404.51,12,0), and "RED^5^1" would give "RED".
  return mainwin::GlobalNode(broker,
                             QStringLiteral("^SCTM(404.51,") + teamIEN + QStringLiteral(",0)"))
      .section(QLatin1Char('^'), 0, 0);
}

}  // namespace

// Returns null when the user cancels the picker or a position window is already open; low memory
// throws before anything is shown.
TfrmAssigned* OpenPositionSetup(mainwin::TfrmMain& main) {
  if (!mainwin::EnoughMemory())
    throw mainwin::EInsufficientMemory(
        QStringLiteral("Insufficient memory to open Team Setup form"));
  main.Pickers().PrepareTeamPicker(QStringLiteral("Select Team"), false,
                                   mainwin::TeamScreenRule::WhileActiveOnly);
  bool isNew = false;
  TFMLookUp& picker = *main.Pickers().FMLookUp1;
  if (!picker.Execute(isNew)) return nullptr;
  TProfile profile;
  profile.TeamIEN = picker.SelectedIEN.left(TProfile::kIENLength);
  profile.TeamName = TeamNameOf(main.Broker(), profile.TeamIEN);
  return ShowPositionWindow(main, profile);
}

// On a null return the caller window stays enabled and whenClosed will never run.
TfrmAssigned* OpenPositionsOfTeam(mainwin::TfrmMain& main, const TProfile& teamProfile,
                                  const std::function<void()>& whenClosed) {
  return ShowPositionWindow(main, teamProfile, whenClosed);
}

// Stops at the first window that refuses to close, so a false result tells the caller to stay open
// too. With no matching window it returns true.
bool ClosePositionsOf(mainwin::TfrmMain& main, const QWidget& caller) {
  for (TfrmAssigned* window : main.FindChildWindows<TfrmAssigned>())
    if (window->Profile.CallerWindow == &caller && !window->close()) return false;
  return true;
}

bool OpenAssignStaff(mainwin::TfrmMain& main) {
  // One staff window at a time.
  if (main.FindChildWindow<TfrmStaff>()) return false;
  mainwin::TMainPickers& pickers = main.Pickers();
  pickers.PrepareTeamPicker(QStringLiteral("Select Team"), false, mainwin::TeamScreenRule::Always);
  bool isNew = false;
  if (!pickers.FMLookUp1->Execute(isNew)) return false;
  TProfile profile;
  profile.TeamIEN = pickers.FMLookUp1->SelectedIEN.left(TProfile::kIENLength);
  profile.TeamName = TeamNameOf(main.Broker(), profile.TeamIEN);
  // In M a comma between conditions means "and", so both functions must return 1 for position Y to
  // be offered.
  pickers.PreparePositionPicker(profile.TeamIEN, profile.TeamName,
                                QStringLiteral(",$$OKPREC4^SCMCLK(Y)=1,$$OKPREC1^SCMCLK(Y,DT)=1"));
  isNew = false;
  // toInt gives 0 for empty or non-numeric text, so a missing entry number gets the same message
  // as a cancelled pick.
  if (!pickers.lkpPosition->Execute(isNew) || pickers.lkpPosition->SelectedIEN.toInt() <= 0) {
    ui::MessageDlg(ui::MsgKind::Information,
                   QStringLiteral("There are no selectable positions\r"
                                  "or  you did not select a position\rfor this team."),
                   ui::Button::Ok);
    return false;
  }
  profile.PositionIEN = pickers.lkpPosition->SelectedIEN.left(TProfile::kIENLength);
  session::TdmcPosition summary(main.Broker());
  // Must run before the lines below, which take the name and user class from the shared
  // session::TeamPosition.
  summary.ReadPositionSummary(profile.PositionIEN);
  profile.PositionName = session::TeamPosition.Name.left(TProfile::kNameLength);
  // A position without a user class is treated as one of a site without user classes.
  const bool classes = session::UserClassStatus(main.Broker(), QStringLiteral("1"))
                           .section(QLatin1Char('^'), 0, 0) == QLatin1String("1");
  profile.UserClass = classes && !session::TeamPosition.UserClass.isEmpty()
                          ? session::TeamPosition.UserClass
                          : QStringLiteral("-1");
  profile.StaffMode = 0;
  profile.CanDelete = main.HasDeleteKey() ? 1 : 0;
  return OpenStaffAssignment(main, profile, StaffWindowKind::FromMain);
}

// The commands hold main by reference and are stored in main itself. They discard the results, so
// a cancelled pick simply ends the command.
void InstallPositionSetup(mainwin::TfrmMain& main) {
  main.PositionSetupCommand = [&main] { OpenPositionSetup(main); };
  main.AssignStaffCommand = [&main] { OpenAssignStaff(main); };
}

}  // namespace zepa::setup
