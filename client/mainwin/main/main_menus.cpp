// The main window's menus, tool bar and status bar, and the rule that enables them.
#include <algorithm>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "client/broker/broker.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/about_box.h"
#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"

namespace zepa::mainwin {
namespace {

// A menu item with its caption, shortcut and help topic (F1 on the item opens it).
QAction* Item(QMenu* menu, const char* name, const QString& caption,
              const QKeySequence& shortcut = {}, int helpContext = 0) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  // A topic of 0 means the item has none, so no property is set.
  if (helpContext > 0) action->setProperty("helpContext", helpContext);
  return action;
}

// The item starts checked, and this happens before a slot is connected, so the initial tick sets
// nothing off.
QAction* Toggle(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = Item(menu, name, caption);
  action->setCheckable(true);
  action->setChecked(true);
  return action;
}

// The item keeps its place and object name in the menu but the user does not see it.
QAction* Hidden(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = Item(menu, name, caption);
  action->setVisible(false);
  return action;
}

QMenu* SubMenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

QMenu* TopMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

// A command whose exceptions go to the application's handler.
template <typename F>
void OnTriggered(QAction* action, QObject* context, F command) {
  // The signal's checked flag is dropped and the command is copied into the connection, which ends
  // with the context object. Since triggered follows a user's choice and not setChecked(), a tick
  // set by code does not run the command.
  QObject::connect(action, &QAction::triggered, context, [command] { RunGuarded(command); });
}

// The label has no parent yet; the status bar becomes its owner when it is added there.
QLabel* Panel(const char* name, int minimumWidth) {
  auto* panel = new QLabel;
  panel->setObjectName(QLatin1String(name));
  panel->setMinimumWidth(minimumWidth);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  return panel;
}

}  // namespace

// Builds the menus from left to right, then connects the commands. mdiArea must already exist,
// because two connections below use it directly. The tool bar may be created later, as the
// commands reach its buttons only when they run.
void TfrmMain::CreateMenus() {
  QMenuBar* bar = menuBar();

  mnuFile = TopMenu(bar, "mnuFile", QStringLiteral("&File"));
  Logon1 = Item(mnuFile, "Logon1", QStringLiteral("Orvik &Logon"), Qt::CTRL | Qt::Key_O, 42000);
  Logoff1 = Item(mnuFile, "Logoff1", QStringLiteral("Orvik Log&off"), Qt::CTRL | Qt::Key_F, 42000);
  SelectDevice1 = Hidden(mnuFile, "SelectDevice1", QStringLiteral("Select Orvik &Device..."));
  mnuFile->addSeparator();
  Exit1 = Item(mnuFile, "Exit1", QStringLiteral("E&xit"));

  mnuOptions = TopMenu(bar, "mnuOptions", QStringLiteral("&Options"));
  mnuPreferences = SubMenu(mnuOptions, "mnuPreferences", QStringLiteral("&Preferences"));
  Fonts1 = Item(mnuPreferences, "Fonts1", QStringLiteral("&Fonts..."));
  Colors1 = Item(mnuPreferences, "Colors1", QStringLiteral("&Background Color..."));
  mnuPrimCare = Toggle(mnuPreferences, "mnuPrimCare", QStringLiteral("&Primary Care as Default"));
  mnuPreferences->addSeparator();
  Default1 = Item(mnuPreferences, "Default1", QStringLiteral("Restore &Defaults"));
  ZEPAParameters1 = Item(mnuOptions, "ZEPAParameters1", QStringLiteral("ZEPA Parameters"));
  ToolBar1 = Toggle(mnuOptions, "ToolBar1", QStringLiteral("&Tool Bar"));

  mnuPatient = TopMenu(bar, "mnuPatient", QStringLiteral("&Patient"));
  PatientAssign = Item(mnuPatient, "PatientAssign", QStringLiteral("&Patient Assignment"),
                       Qt::CTRL | Qt::Key_A, 70300);
  Hidden(mnuPatient, "TeamAssignments1", QStringLiteral("Team Assignments"));
  mnuMultipleAssignments =
      SubMenu(mnuPatient, "mnuMultipleAssignments", QStringLiteral("&Multiple Assignments"));
  TeamAssignment1 =
      Item(mnuMultipleAssignments, "TeamAssignment1", QStringLiteral("Team Assignment"), {}, 70100);
  PositionAssignment1 = Item(mnuMultipleAssignments, "PositionAssignment1",
                             QStringLiteral("Position Assignment"), {}, 70100);
  mnuMultipleReassignments =
      SubMenu(mnuPatient, "mnuMultipleReassignments", QStringLiteral("Multiple &Reassignments"));
  TeamReAssignment1 =
      Item(mnuMultipleReassignments, "TeamReAssignment1", QStringLiteral("Team Reassignment"));
  PositionReassignment1 = Item(mnuMultipleReassignments, "PositionReassignment1",
                               QStringLiteral("Position Reassignment"));
  Hidden(mnuPatient, "TeamDischarge1", QStringLiteral("Team Discharge"));
  Hidden(mnuPatient, "PositionDischarge1", QStringLiteral("Position Discharge"));
  Hidden(mnuPatient, "CopyTeamAssignments1", QStringLiteral("Copy Team Assignments"));
  Hidden(mnuPatient, "CopyPositionAssignments1", QStringLiteral("Copy Position Assignments"));
  mnuPatient->addSeparator();
  ShowAllTeams = Item(mnuPatient, "ShowAllTeams", QStringLiteral("Show All Team Assignments"));
  ShowAllTeams->setCheckable(true);
  // The check mark belongs to the user who set it, not to the workstation.
  connect(ShowAllTeams, &QAction::triggered, this, [this](bool on) {
    // The choice is kept per user, so it is stored only while a connection tells who that is; a
    // later choice replaces the earlier one. Listening to triggered means a tick restored by code
    // is not written back.
    if (RPCBroker1->Connected()) showAllTeams_.insert(UserKey(), on);
  });

  mnuTeam = TopMenu(bar, "mnuTeam", QStringLiteral("Tea&m"));
  Teamsetup1 = Item(mnuTeam, "Teamsetup1", QStringLiteral("&Setup"), Qt::CTRL | Qt::Key_S, 6000);
  PositionAssignments1 = Item(mnuTeam, "PositionAssignments1", QStringLiteral("&Positions"),
                              Qt::CTRL | Qt::Key_P, 41300);
  AssignStaff1 = Item(mnuTeam, "AssignStaff1", QStringLiteral("&Assign Staff"), {}, 41600);
  DirectPCFTEE1 = Item(mnuTeam, "DirectPCFTEE1", QStringLiteral("Direct PC FTEE"));
  AutoLinks1 = Item(mnuTeam, "AutoLinks1", QStringLiteral("Team Auto-&Links"), {}, 2000);
  // UpdateMenus does not touch this item, so it stays disabled when the rest of the menu is
  // switched on.
  AutoLinks1->setEnabled(false);
  mnuTeam->addSeparator();
  ActiveOnly1 = Toggle(mnuTeam, "ActiveOnly1", QStringLiteral("Active &Only"));
  // This slot hears each change of the tick, including one made by code. Saving is connected to
  // triggered further down, so only the user's own choice is saved.
  connect(ActiveOnly1, &QAction::toggled, this, &TfrmMain::ActiveOnlyToggled);

  mnuReports = TopMenu(bar, "mnuReports", QStringLiteral("&Reports"));
  SelectReport1 = Item(mnuReports, "SelectReport1", QStringLiteral("Select &Report..."),
                       Qt::CTRL | Qt::Key_R, 4500);

  mnuTools = TopMenu(bar, "mnuTools", QStringLiteral("&Tools"));
  // A menu is hidden through its action. The two items below are still created and connected, so
  // showing the menu is all it takes to use them.
  mnuTools->menuAction()->setVisible(false);
  QAction* tableManagement =
      Item(mnuTools, "TableManagement1", QStringLiteral("Table &Management"));
  QAction* reset = Item(mnuTools, "Reset1", QStringLiteral("Reset"));

  mnuWindow = TopMenu(bar, "mnuWindow", QStringLiteral("&Window"));
  Cascade1 = Item(mnuWindow, "Cascade1", QStringLiteral("&Cascade"));
  ArrangeAll1 = Item(mnuWindow, "ArrangeAll1", QStringLiteral("&Arrange All"));
  // The list of windows is rebuilt at each opening, so nothing has to update it when a child
  // window opens, closes or changes its title.
  connect(mnuWindow, &QMenu::aboutToShow, this, &TfrmMain::FillWindowMenu);

  mnuHelp = TopMenu(bar, "mnuHelp", QStringLiteral("&Help"));
  Contents1 = Item(mnuHelp, "Contents1", QStringLiteral("&Contents"), {}, 10);
  HowtoUseHelp1 = Item(mnuHelp, "HowtoUseHelp1", QStringLiteral("&How to Use Help"));
  mnuHelp->addSeparator();
  About1 = Item(mnuHelp, "About1", QStringLiteral("&About ZEPA"));

  // Logon and logoff run through the tool button, which shows the connection.
  OnTriggered(Logon1, this, [this] {
    // Setting the check mark does not emit clicked, so the click routine is called by hand. A real
    // click also flips the mark before the routine runs, so by both routes it finds the button in
    // the wanted state.
    cmdLogon->setChecked(true);
    cmdLogonClick();
  });
  OnTriggered(Logoff1, this, [this] {
    cmdLogon->setChecked(false);
    cmdLogonClick();
  });
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  OnTriggered(PatientAssign, this, [this] { PatientAssignClick(); });
  // false chooses teams and true positions, here and for the reassignments.
  OnTriggered(TeamAssignment1, this, [this] { MultipleAssignmentClick(false); });
  OnTriggered(PositionAssignment1, this, [this] { MultipleAssignmentClick(true); });
  OnTriggered(TeamReAssignment1, this, [this] { MultipleReassignmentClick(false); });
  OnTriggered(PositionReassignment1, this, [this] { MultipleReassignmentClick(true); });
  OnTriggered(Teamsetup1, this, [this] { TeamSetupClick(); });
  OnTriggered(PositionAssignments1, this, [this] { PositionSetupClick(); });
  OnTriggered(AssignStaff1, this, [this] { AssignStaffClick(); });
  OnTriggered(DirectPCFTEE1, this, [this] { DirectPCFTEEClick(); });
  // By the time triggered arrives the tick has already changed, so isChecked() is the new value.
  OnTriggered(ActiveOnly1, this,
              [this] { SaveToggle(QStringLiteral("TeamSelection"), ActiveOnly1->isChecked()); });
  OnTriggered(SelectReport1, this, [this] { SelectReportClick(); });
  OnTriggered(Fonts1, this, [this] { Fonts1Click(); });
  OnTriggered(Colors1, this, [this] { Colors1Click(); });
  OnTriggered(mnuPrimCare, this,
              [this] { SaveToggle(QStringLiteral("PrimaryCare"), mnuPrimCare->isChecked()); });
  OnTriggered(Default1, this, [this] { Default1Click(); });
  OnTriggered(ZEPAParameters1, this, [this] { ZEPAParametersClick(); });
  OnTriggered(ToolBar1, this, [this] {
    SaveToggle(QStringLiteral("ToolBar"), ToolBar1->isChecked());
    // This is the menu's way to show or hide the bar; the bar's own right-click menu is kept in
    // step in CreateToolBar.
    ToolBar->setVisible(ToolBar1->isChecked());
  });
  OnTriggered(tableManagement, this, [] { ShowUnderConstruction(); });
  OnTriggered(reset, this, [this] { ResetClick(); });
  connect(Cascade1, &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
  connect(ArrangeAll1, &QAction::triggered, mdiArea, &QMdiArea::tileSubWindows);
  connect(Contents1, &QAction::triggered, this, [this] { ShowHelpContext(100); });
  connect(HowtoUseHelp1, &QAction::triggered, this, [this] { ShowHelpContext(0); });
  connect(About1, &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

// Removes what the last opening added, then lists the child windows again. Cascade and Arrange All
// are recognised by pointer and stay; the old separator is an action too and goes with the rest.
void TfrmMain::FillWindowMenu() {
  const QList<QAction*> actions = mnuWindow->actions();
  for (QAction* action : actions)
    if (action != Cascade1 && action != ArrangeAll1) {
      mnuWindow->removeAction(action);
      // removeAction only takes the entry out of the menu, so it must also be deleted. Deferring
      // that to the event loop avoids destroying an action that is still in use.
      action->deleteLater();
    }
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
  // Returning here keeps a lone separator from ending the menu when no window is open.
  if (windows.isEmpty()) return;
  mnuWindow->addSeparator();
  for (int i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* window = windows[i];
    // The first window becomes "&1 Title", so its number is also its access key. The title is
    // filled in last, so a "%1" inside it is not replaced by the number.
    QAction* action =
        mnuWindow->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(window->windowTitle()));
    action->setCheckable(true);
    // The tick marks the active window as it stands when the menu opens.
    action->setChecked(window == mdiArea->activeSubWindow());
    connect(action, &QAction::triggered, mdiArea,
            [this, window] { mdiArea->setActiveSubWindow(window); });
  }
}

// Creates the buttons in the order shown and connects them to the same routines as the menu items.
// ToolBar has to be set before the first call of the local helper, which adds each button to it.
void TfrmMain::CreateToolBar() {
  ToolBar = addToolBar(QStringLiteral("Tool Bar"));
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(hint);
    // Named for assistive technology by its hint; no status tip, which would hide the status
    // bar's panels while the mouse is over the button.
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    // Adding the button hands its ownership to the tool bar.
    ToolBar->addWidget(b);
    return b;
  };
  cmdClose = button("cmdClose", QStyle::SP_DialogCloseButton, QStringLiteral("Close Application"));
  ToolBar->addSeparator();
  cmdLogon = button("cmdLogon", QStyle::SP_DriveNetIcon, QStringLiteral("Connect to Orvik"));
  // The pressed look stands for the connection, and the menu's Logon and Logoff set it too.
  cmdLogon->setCheckable(true);
  ToolBar->addSeparator();
  cmdTeam = button("cmdTeam", QStyle::SP_DirIcon, QStringLiteral("Team Setup"));
  cmdposition =
      button("cmdposition", QStyle::SP_FileDialogDetailedView, QStringLiteral("Position Setup"));
  cmdPatient =
      button("cmdPatient", QStyle::SP_FileDialogContentsView, QStringLiteral("Assign Patients"));
  // Assigning patients needs a connection, so the button starts disabled until UpdateMenus finds
  // one.
  cmdPatient->setEnabled(false);
  ToolBar->addSeparator();
  cmdHelp = button("cmdHelp", QStyle::SP_DialogHelpButton, QStringLiteral("Show Associated Help"));

  connect(cmdClose, &QToolButton::clicked, this, &QWidget::close);
  // Commands are guarded on the button as well, so an error looks the same from the tool bar as
  // from the menu.
  connect(cmdLogon, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { cmdLogonClick(); }); });
  connect(cmdTeam, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { TeamSetupClick(); }); });
  connect(cmdposition, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { PositionSetupClick(); }); });
  connect(cmdPatient, &QToolButton::clicked, this,
          [this] { RunGuarded([this] { PatientAssignClick(); }); });
  connect(cmdHelp, &QToolButton::clicked, this, [this] { ShowHelpContext(100); });
  // The tool bar's own right-click menu shows and hides it as "&Tool Bar" does.
  OnTriggered(ToolBar->toggleViewAction(), this, [this] {
    // Qt has already shown or hidden the bar here, so only the menu's tick and the saved setting
    // have to follow. setChecked() does not emit triggered, so ToolBar1's own command does not run
    // and save a second time.
    ToolBar1->setChecked(ToolBar->toggleViewAction()->isChecked());
    SaveToggle(QStringLiteral("ToolBar"), ToolBar1->isChecked());
  });
}

void TfrmMain::CreateStatusBar() {
  pnlStatus = Panel("pnlStatus", 200);
  // A label normally lets its parent's background show through; with this set it paints its own
  // palette colour.
  pnlStatus->setAutoFillBackground(true);
  SetStatusColors(false);
  pnlConnectStatus = Panel("pnlConnectStatus", 300);
  pnlNum = Panel("pnlNum", 40);
  pnlOvr = Panel("pnlOvr", 40);
  pnlTime = Panel("pnlTime", 70);
  // The two text panels share the spare width equally. The small panels are added as permanent
  // widgets, which stay visible while a temporary message covers the ordinary ones.
  statusBar()->addWidget(pnlStatus, 1);
  statusBar()->addWidget(pnlConnectStatus, 1);
  statusBar()->addPermanentWidget(pnlNum);
  statusBar()->addPermanentWidget(pnlOvr);
  statusBar()->addPermanentWidget(pnlTime);
  RefreshIdlePanels();
}

namespace {

// Actions and widgets have no common base class with setEnabled(), so the type is found at run
// time. Null or another kind of object is ignored.
void SetEnabled(QObject* control, bool on) {
  if (auto* action = qobject_cast<QAction*>(control))
    action->setEnabled(on);
  else if (auto* widget = qobject_cast<QWidget*>(control))
    widget->setEnabled(on);
}

}  // namespace

// Works out the enabled state afresh from the connection, the setup key and the holds, so it can
// be called after a change to one of them. Connected without the key, for example, Patient
// Assignment is on while Team, Reports, Window and the multiple assignments are off.
void TfrmMain::UpdateMenus() {
  const bool connected = RPCBroker1->Connected();
  Logon1->setEnabled(!connected);
  Logoff1->setEnabled(connected);
  // Logon and Logoff follow the connection even while a window has taken over the menus; the rest
  // is then left as that window set it.
  if (!menusManaged_) return;
  const bool keyed = connected && hasSetupKey_;
  for (QAction* action :
       {Teamsetup1, PositionAssignments1, AssignStaff1, SelectReport1,
        mnuMultipleAssignments->menuAction(), mnuMultipleReassignments->menuAction(),
        mnuPreferences->menuAction(), mnuTeam->menuAction(), mnuReports->menuAction(),
        mnuWindow->menuAction(), ZEPAParameters1})
    action->setEnabled(keyed);
  cmdTeam->setEnabled(keyed);
  cmdposition->setEnabled(keyed);
  // Patient assignment needs only a connection, not the setup key.
  PatientAssign->setEnabled(connected);
  mnuPatient->menuAction()->setEnabled(connected);
  cmdPatient->setEnabled(connected);
  ShowAllTeams->setEnabled(hasSetupKey_);
  // Holds are applied last because the lines above may just have enabled a control that an open
  // window keeps disabled.
  for (const auto& [control, window] : held_) SetEnabled(control, false);
}

// Lists the controls that start a command, so that the menu item and its tool button are switched
// together. The pointers are read at the time of the call, so the menus and the tool bar must
// exist by then.
QList<QObject*> TfrmMain::ControlsOf(MainCommand command) const {
  switch (command) {
    case MainCommand::TeamSetup:
      return {Teamsetup1, cmdTeam};
    case MainCommand::PositionSetup:
      return {PositionAssignments1, cmdposition};
    case MainCommand::AssignStaff:
      return {AssignStaff1};
    case MainCommand::MultipleReassignments:
      // The submenu's action stands for both reassignment items, which are disabled with it.
      return {mnuMultipleReassignments->menuAction()};
    case MainCommand::PatientAssignment:
      return {PatientAssign, cmdPatient};
  }
  return {};
}

// Places one hold for each control of the command; each is released when the window is destroyed,
// so the caller has nothing to undo.
void TfrmMain::DisableWhileOpen(MainCommand command, QWidget* window) {
  for (QObject* control : ControlsOf(command)) Hold(control, window);
}

void TfrmMain::Hold(QObject* control, QWidget* window) {
  // The pair records which window holds which control, so several windows can hold the same one.
  held_.append({control, window});
  SetEnabled(control, false);
  // When destroyed arrives the window is already being torn down, so its pointer is only compared
  // here and not used to reach the object.
  connect(window, &QObject::destroyed, this, [this, control, window] {
    // The pair must go before the state is worked out, or the control would still count as held.
    // removeOne takes a single entry, so a pair entered twice is released by its two connections,
    // one each.
    held_.removeOne({control, window});
    // UpdateMenus sets the right state while it manages the menus, but returns early otherwise, so
    // the control is then enabled directly. If windows A and B both hold it, closing A leaves B's
    // pair and the control stays disabled; closing B frees it.
    if (menusManaged_)
      UpdateMenus();
    else if (std::none_of(held_.cbegin(), held_.cend(),
                          [control](const auto& hold) { return hold.first == control; }))
      // Another open window may hold the same command.
      SetEnabled(control, true);
  });
}

// Disables the command and stops UpdateMenus from changing anything beyond Logon and Logoff, so
// the window that took over can set the controls itself. GiveBackMenus ends this.
void TfrmMain::TakeOverMenus(MainCommand command) {
  for (QObject* control : ControlsOf(command)) SetEnabled(control, false);
  menusManaged_ = false;
}

void TfrmMain::GiveBackMenus(MainCommand command) {
  // The flag must be set before UpdateMenus is called, which would otherwise return before it
  // reaches the managed controls.
  menusManaged_ = true;
  UpdateMenus();
  for (QObject* control : ControlsOf(command)) SetEnabled(control, true);
}

// Lets other code add an item to the Patient or Team menu; a value other than Patient means Team.
// CreateMenus must have run, since the menu has to exist. The menu owns the new action, and the
// pointer is returned so the caller can adjust it.
QAction* TfrmMain::AddMenuCommand(MainMenu menu, const char* name, const QString& caption,
                                  int helpContext, const std::function<void()>& command) {
  QMenu* into = menu == MainMenu::Patient ? mnuPatient : mnuTeam;
  auto* action = new QAction(caption, into);
  action->setObjectName(QLatin1String(name));
  action->setProperty("helpContext", helpContext);
  const QList<QAction*> items = into->actions();
  // Searches backwards for the last separator. The Patient menu is built with ten entries, hidden
  // ones included, so the search starts at 9 (Show All Team Assignments) and stops at 8.
  qsizetype separator = items.size() - 1;
  while (separator >= 0 && !items[separator]->isSeparator()) --separator;
  // The new item goes directly above that separator, so items added one after another keep their
  // order. Without a separator the null position makes Qt append it at the end.
  into->insertAction(separator >= 0 ? items[separator] : nullptr, action);
  // The command runs guarded like the built-in ones, so an exception escaping it reaches the
  // application's handler.
  OnTriggered(action, this, command);
  return action;
}

// The menu's tick is itself the setting, here and in the two methods below; no separate copy has
// to be kept in step.
bool TfrmMain::ActiveOnly() const {
  return ActiveOnly1->isChecked();
}

bool TfrmMain::PrimaryCareDefault() const {
  return mnuPrimCare->isChecked();
}

bool TfrmMain::ShowAllTeamAssignments() const {
  return ShowAllTeams->isChecked();
}

}  // namespace zepa::mainwin
