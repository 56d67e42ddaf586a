// TfrmMain: the application's main window. It owns the one broker, logs the user on and off,
// enables its menus by the connection and the user's keys, opens the child windows in its MDI
// area, keeps the status bar and the user's display preferences, and is the shell of every
// other window.
//
// Its parts live in separate files: menus and tool bar (main_menus.cpp), logon and logoff
// (main_session.cpp), preferences (main_preferences.cpp) and the commands that open the child
// windows (main_commands.cpp).
#pragma once

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <functional>

#include "client/mainwin/main/assignment_data.h"
#include "client/mainwin/main/preferences.h"
#include "client/session/shell.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class TRPCBroker;
class TScUser;

namespace zepa::mainwin {

class TMainPickers;

// The commands a child window may hold disabled or take over.
enum class MainCommand {
  TeamSetup,              // "&Setup" and the "Team Setup" button
  PositionSetup,          // "&Positions" and the "Position Setup" button
  AssignStaff,            // "&Assign Staff"
  MultipleReassignments,  // the "Multiple &Reassignments" menu
  PatientAssignment,      // "&Patient Assignment" and the "Assign Patients" button
};

// The menus a feature adds its commands to.
enum class MainMenu { Patient, Team };

class TfrmMain : public QMainWindow, public session::Shell {
  Q_OBJECT
 public:
  static inline const QString kApplicationContext = QStringLiteral("SCMC ZEPA GUI WORKSTATION");

  // Checks the memory (EInsufficientMemory when short), builds the window and installs it as
  // the shell and as the exception handler's judge of open child windows.
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Shell.
  TRPCBroker& Broker() override { return *RPCBroker1; }
  void StatusMessage(const QString& text, bool beep) override;
  void StatusMemoMessage(int index, bool beep, bool highlight) override;
  void RefreshPatientTeams() override {
    if (PatientTeamsRefresh) PatientTeamsRefresh();
  }

  // Enables the menus by the connection and the setup key; while a window has taken the menus
  // over, only the logon and logoff items. A command held by an open window stays disabled.
  void UpdateMenus();
  // Keeps the command's menu item and tool button disabled while `window` is open; when the
  // window is gone they follow the menus' rules again.
  void DisableWhileOpen(MainCommand command, QWidget* window);
  // A window that takes the menus over: the command is disabled and UpdateMenus changes only the
  // logon and logoff items until GiveBackMenus, which updates them and enables the command.
  void TakeOverMenus(MainCommand command);
  void GiveBackMenus(MainCommand command);
  // Adds a command to the menu, above its last separator, run through the exception handler.
  QAction* AddMenuCommand(MainMenu menu, const char* name, const QString& caption, int helpContext,
                          const std::function<void()>& command);

  // The menus' check marks.
  bool ActiveOnly() const;
  bool PrimaryCareDefault() const;
  bool ShowAllTeamAssignments() const;

  // What the signed-on user's keys and the site's settings allow.
  bool HasSetupKey() const { return hasSetupKey_; }
  bool HasDeleteKey() const { return hasDeleteKey_; }
  bool SiteUserClassRequired() const { return siteUserClassRequired_; }
  bool SiteAutoLinks() const { return siteAutoLinks_; }
  const TScUser& CurrentUser() const { return *currentUser_; }
  // The team and position pickers.
  TMainPickers& Pickers() { return *pickers_; }

  // Shows a child window in the MDI area with the main window's font and colour.
  QMdiSubWindow* AddChildWindow(QWidget* window);
  bool ChildWindowsOpen() const;
  // Makes the child window's frame the active one.
  void ActivateChildWindow(QMdiSubWindow* frame);
  // Activates the frame of an open child window.
  void BringToFront(QWidget& window);
  // The size of the area the child windows share.
  QSize ChildAreaSize() const;
  // The open child windows of class W.
  template <class W>
  W* FindChildWindow() const {
    return ChildArea().template findChild<W*>();
  }
  template <class W>
  QList<W*> FindChildWindows() const {
    return ChildArea().template findChildren<W*>();
  }
  // The open child window of class W brought to the front, or nullptr when none is open.
  template <class W>
  W* RaiseChildWindow() {
    W* open = FindChildWindow<W>();
    if (open) BringToFront(*open);
    return open;
  }
  // Resets the help file (sign-on windows change it) and opens the topic.
  void ShowHelpContext(int context);

  // The arguments after the program's name; the logon reads the server and port from them.
  QStringList CommandLine;

  // What "&Setup" and its tool button run; until a window is installed they say it is under
  // construction.
  std::function<void()> TeamSetupCommand;
  // What "Select &Report..." runs, likewise.
  std::function<void()> SelectReportCommand;
  // What "Direct PC FTEE" and "ZEPA Parameters" run, the same way.
  std::function<void()> DirectPCFTEECommand, ZEPAParametersCommand;
  // What the position setup command ("&Positions", cmdposition) and "&Assign Staff" run.
  std::function<void()> PositionSetupCommand, AssignStaffCommand;
  // What "&Patient Assignment" and "Assign Patients" run, likewise, and how the open patient
  // assignment overview reloads the patient's teams.
  std::function<void()> PatientAssignCommand;
  std::function<void()> PatientTeamsRefresh;
  // What "Team Reassignment" (false) and "Position Reassignment" (true) run, likewise.
  std::function<void(bool positionMode)> MultipleReassignmentCommand;
  // What the "&Multiple Assignments" items "Team Assignment" and "Position Assignment" run.
  std::function<void(bool positionMode)> MultipleAssignmentCommand;

  TAssignmentData AssignmentData;

 signals:
  // "Active &Only" was checked or cleared.
  void ActiveOnlyToggled(bool on);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TRPCBroker* RPCBroker1;
  TScUser* currentUser_;
  TMainPickers* pickers_;
  QMdiArea* mdiArea;
  QTimer* tmrStatusMsg;

  // Menu items.
  QAction *Logon1, *Logoff1, *SelectDevice1, *Exit1;
  QAction *PatientAssign, *TeamAssignment1, *PositionAssignment1, *TeamReAssignment1,
      *PositionReassignment1, *ShowAllTeams;
  QAction *Teamsetup1, *PositionAssignments1, *AssignStaff1, *DirectPCFTEE1, *AutoLinks1,
      *ActiveOnly1;
  QAction* SelectReport1;
  QAction *Fonts1, *Colors1, *mnuPrimCare, *Default1, *ZEPAParameters1, *ToolBar1;
  QAction *Cascade1, *ArrangeAll1;
  QAction *Contents1, *HowtoUseHelp1, *About1;
  QMenu *mnuFile, *mnuPatient, *mnuMultipleAssignments, *mnuMultipleReassignments, *mnuTeam,
      *mnuReports, *mnuOptions, *mnuPreferences, *mnuTools, *mnuWindow, *mnuHelp;

  // Tool bar and status bar.
  QToolBar* ToolBar;
  QToolButton *cmdClose, *cmdLogon, *cmdTeam, *cmdposition, *cmdPatient, *cmdHelp;
  QLabel *pnlStatus, *pnlConnectStatus, *pnlNum, *pnlOvr, *pnlTime;

  bool menusManaged_ = true;
  bool hasSetupKey_ = false;
  bool hasDeleteKey_ = false;
  bool siteUserClassRequired_ = false;
  bool siteAutoLinks_ = false;

  QList<QPair<QObject*, QObject*>> held_;  // items and buttons, and the windows holding them
  // The menu item and tool button of a command.
  QList<QObject*> ControlsOf(MainCommand command) const;
  void Hold(QObject* control, QWidget* window);
  const QWidget& ChildArea() const;
  void KeepHolderInFront(QMdiSubWindow* activated);

  // main_menus.cpp
  void CreateMenus();
  void CreateToolBar();
  void CreateStatusBar();
  void FillWindowMenu();
  // main_session.cpp
  void cmdLogonClick();
  bool Logon();
  void Logoff();
  bool VersionCheck();
  void ReadSiteSettings();
  void Refusal(const QString& text);
  void ReleaseLogon();
  // The window after the broker disconnected: the connection panel says `panelText`, the
  // user's keys and settings are put away and the menus follow.
  void ShowDisconnected(const QString& panelText);
  // After the connection was lost: closes every child window without its questions and tells
  // the user which were closed and what of theirs was not saved. Waits while a modal dialog is
  // open, so no window goes while it runs one.
  void CloseAfterLostConnection();
  // Who is signed on, as the key of the user's own settings.
  QString UserKey() const;
  // main_preferences.cpp
  void ReadPreferences();
  void Fonts1Click();
  void Colors1Click();
  void Default1Click();
  void SaveToggle(const QString& key, bool on);
  void ApplyFont(const QFont& font);
  void ApplyColor(const QColor& color);
  void SizeToScreen();
  // main_commands.cpp
  void TeamSetupClick();
  void PositionSetupClick();
  void AssignStaffClick();
  void DirectPCFTEEClick();
  void PatientAssignClick();
  void MultipleAssignmentClick(bool positionMode);
  void MultipleReassignmentClick(bool positionMode);
  void SelectReportClick();
  void ZEPAParametersClick();
  void ResetClick();

  void tmrStatusMsgTimer();
  void SetStatusColors(bool highlight);
  void RefreshIdlePanels();

  PreferencesFile preferences_;
  QColor color_;
  bool inLogonHandler_ = false;
  // "Show All Team Assignments" of each user who signed on in this run.
  QHash<QString, bool> showAllTeams_;
  bool firstShow_ = true;
  bool numLock_ = false, insertOn_ = false;
  session::Shell* previousShell_;
};

}  // namespace zepa::mainwin
