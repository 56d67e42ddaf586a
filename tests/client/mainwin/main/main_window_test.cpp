// The main window against a real zepa-server: logon and its refusals, menus by the user's keys,
// logoff, the status line, preferences carried to the next window, the exception handler and
// the team and position pickers.
#include <QColorDialog>
#include <QDialog>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <csignal>

#include "client/app/start_up.h"
#include "client/broker/broker.h"
#include "client/datadict/gui/lookup.h"
#include "client/datadict/lister.h"
#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/pickers.h"
#include "client/session/convert_error.h"
#include "client/session/sc_user.h"
#include "client/ui/help.h"
#include "tests/support/qt/main_part.h"
#include "tests/support/qt/server_fixture.h"

using namespace zepa;
using mainwin::TfrmMain;
using test::MainPart;
using ui::Button;

namespace {

// Ends both refusal texts. The leading carriage return starts it on a line of its own.
const QString kSupervisor = "\rPlease contact your Supervisor or Ovalt staff for assistance.";

// Triggers a menu command after checking that the user can reach it.
void Trigger(QAction* action) {
  // On failure QVERIFY2 returns from this helper and not from the calling test: the test is marked
  // as failed, but its later lines still run.
  QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
  action->trigger();
}

// Returns the rows of a picker dialog without surrounding blanks, so they can be compared with
// plain names. The dialog must have a list called lstPick; the result of findChild is used
// unchecked.
QStringList Items(QDialog& d) {
  QStringList items;
  auto* list = d.findChild<QListWidget*>("lstPick");
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text().trimmed();
  return items;
}

}  // namespace

// Each test runs a real main window against a server of its own. The usual path is NewMain, then
// LogOn with preset codes, then checks on named parts of the window. Message boxes and dialogs go
// through the fixture's scripted ones, so an answer or a dialog action must be registered before
// the command that opens the box.
class MainWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::ServerFixture> fixture_;
  // Declared after fixture_, so it is destroyed first: the window must go before the server and
  // the scripted dialogs it uses. StartServer and cleanup keep the same order by hand.
  std::unique_ptr<TfrmMain> main_;
  // Counts how often the exception handler asked for the program to end; init sets it back to 0.
  int endings_ = 0;

  test::ScriptedDialogs& dialogs() { return fixture_->dialogs(); }

  // A fresh main window, shown, with the server on its command line.
  TfrmMain& NewMain(QStringList commandLine = {}) {
    // The new window is built before the assignment destroys the old one. References from an
    // earlier NewMain dangle after this call.
    main_ = std::make_unique<TfrmMain>();
    // Without arguments the window gets the fixture's address and port, so a logon needs no server
    // dialog. A test passes its own list to leave a part out or to point at a port where nothing
    // listens.
    main_->CommandLine =
        commandLine.isEmpty()
            ? QStringList{"S=127.0.0.1", "P=" + QString::number(fixture_->server().port())}
            : commandLine;
    main_->show();
    return *main_;
  }
  void StartServer(std::vector<std::string> args = {}) {
    // A window still open would otherwise outlive the server and dialogs it is connected to.
    main_.reset();
    fixture_.reset();  // its dialog seam goes before the next one comes
    fixture_ = std::make_unique<test::ServerFixture>(std::move(args));
  }
  // Logs on silently as the user (a clerk works in division 500).
  void LogOn(const char* user) {
    TfrmMain& m = *main_;
    // Access and verify code, joined by a semicolon, let the sign-on run without its window.
    m.Broker().setPresetCodes(fixture_->access(user) + ";" + fixture_->verify(user));
    m.Broker().LogIn().Division = QString(user) == "ZEPA,CLERK" ? "500" : "";
    // Goes through the menu command, so the window's own logon code runs. Whether it succeeded is
    // left to the caller, because some tests expect a refusal.
    Trigger(MainPart<QAction>(m, "Logon1"));
  }
  TfrmMain& LoggedOn(const char* user = "ZEPA,ADMIN") {
    NewMain();
    LogOn(user);
    // QVERIFY contains a plain return, which would not compile in a function returning a
    // reference, so it sits in a lambda. A failure is recorded, but the test goes on.
    [&] { QVERIFY(main_->Broker().Connected()); }();
    return *main_;
  }

 private slots:
  void initTestCase() { app::PrepareApplication(); }  // as the program does
  void init() {
    StartServer();
    endings_ = 0;
    // Replaces the real ending of the program with a counter, so an answer of Abort can be tested
    // without stopping the test run.
    mainwin::AppExceptionHandler().endApplication = [this] { ++endings_; };
  }
  void cleanup() {
    main_.reset();
    // The window goes first so that problems arising while it closes are included. The text is
    // copied before the fixture is destroyed, and the check comes last, so a failure cannot skip
    // the clean-up.
    QString problems = fixture_->problems();
    fixture_.reset();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
  }

  // The state of a window before any logon: logon offered, patient and team commands off, and the
  // settings that do not depend on a server in place.
  void startsDisconnectedWithTheFixedSettings() {
    TfrmMain& m = NewMain();
    QCOMPARE(m.windowTitle(), QString("Teamwell"));
    // No display name of the application is added to any window's title.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    QCOMPARE(MainPart<QLabel>(m, "pnlConnectStatus")->text(), QString(" No Connection"));
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QCOMPARE(MainPart<QToolButton>(m, "cmdLogon")->toolTip(), QString("Connect to Orvik"));
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled());
    QVERIFY(!MainPart<QAction>(m, "Logoff1")->isEnabled());
    QVERIFY(!MainPart<QToolButton>(m, "cmdPatient")->isEnabled());
    QVERIFY(!MainPart<QMenu>(m, "mnuTeam")->menuAction()->isEnabled());
    // These two preferences can be used without a connection, unlike the commands above.
    QVERIFY(MainPart<QAction>(m, "ToolBar1")->isEnabled() &&
            MainPart<QAction>(m, "ActiveOnly1")->isEnabled());
    QCOMPARE(m.Broker().RpcVersion(), QString("209"));
    QCOMPARE(m.Broker().ListenerPort(), 9250);
    QCOMPARE(m.Broker().Server(), QString("DOZUREDODAZ"));
    QCOMPARE(MainPart<QTimer>(m, "tmrStatusMsg")->interval(), 7000);
    QCOMPARE(MainPart<QAction>(m, "Logon1")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(MainPart<QAction>(m, "PatientAssign")->property("helpContext").toInt(), 70300);
    QVERIFY(!m.findChild<QMenu*>("mnuTools")->menuAction()->isVisible());
    QVERIFY(!MainPart<QAction>(m, "SelectDevice1")->isVisible());
    QVERIFY(!MainPart<QAction>(m, "AutoLinks1")->isEnabled());
    // A 12-hour clock: one or two digits for the hour, two for the minutes, then am or pm.
    QVERIFY(QRegularExpression("^\\d{1,2}:\\d\\d [ap]m$")
                .match(MainPart<QLabel>(m, "pnlTime")->text())
                .hasMatch());
    QCOMPARE(MainPart<QLabel>(m, "pnlOvr")->text(), QString("INS"));
  }

  void logonWithServerAndPortOnTheCommandLine() {
    TfrmMain& m = LoggedOn();
    QVERIFY(dialogs().dialogs.isEmpty());  // no server dialog
    QVERIFY(dialogs().messages.isEmpty());
    QVERIFY(MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QCOMPARE(MainPart<QToolButton>(m, "cmdLogon")->toolTip(), QString("Disconnect from Orvik"));
    QVERIFY(!MainPart<QAction>(m, "Logon1")->isEnabled());
    QVERIFY(MainPart<QAction>(m, "Logoff1")->isEnabled());
    QCOMPARE(m.Broker().TimeLimit(), 45);  // the server's default answer
    QVERIFY(m.HasSetupKey() && m.HasDeleteKey());
    QVERIFY(m.SiteAutoLinks());
    QVERIFY(!m.SiteUserClassRequired());
    const TScUser& user = m.CurrentUser();
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->text(), user.UserName());
    // The panel holds at most 73 characters; longer text is cut on the right, so the expected text
    // is cut the same way.
    QCOMPARE(MainPart<QLabel>(m, "pnlConnectStatus")->text(),
             ("Serv:" + user.ServerText() + "  Acct:" + user.AccountText() + "|" +
              user.SecondAccountText())
                 .left(73));
    // "Serv:  Acct:|" is what would be left with every part of the user's data empty. A longer
    // text shows that something was really filled in.
    QVERIFY(MainPart<QLabel>(m, "pnlConnectStatus")->text().size() >
            QString("Serv:  Acct:|").size());
  }

  // A server without a port is not complete, so the logon opens the server dialog. The test
  // cancels there and expects the window to be as it was before.
  void onlyAServerOnTheCommandLineAsksForTheServer() {
    TfrmMain& m = NewMain({"S=127.0.0.1"});
    dialogs().onDialog("TrpcConfig", [&](QDialog& d) {
      MainPart<QToolButton>(m, "cmdLogon")
          ->click();  // a second press while the logon runs is ignored
      // The click above came in the middle of a logon. One dialog in the list means that it did
      // not start a second logon.
      QCOMPARE(dialogs().dialogs.size(), 1);
      d.reject();
    });
    Trigger(MainPart<QAction>(m, "Logon1"));
    QCOMPARE(dialogs().dialogs, QStringList{"TrpcConfig"});
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY(!m.Broker().Connected());
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled());
  }

  // Two ways to be turned away after signing on: a user without the option, and a server that
  // expects another client version. An empty serverArg keeps the server init started.
  void refusals_data() {
    QTest::addColumn<QString>("serverArg");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("text");
    QTest::newRow("no context")
        << ""
        << ""
        << "ZEPA,NOCONTEXT"
        << "Sorry, either you are not currently registered to use\rthis application, or the "
           "option is currently out of \rorder on the server.";
    QTest::newRow("other client version")
        << "--client-versions"
        << "9.9.9.9"
        << "ZEPA,ADMIN"
        << "Sorry, client version  \"1.2.0.0\"  of ZEPA requires\rORVIK server patch  "
           "\"SD*5.3*ZEPA\"  to run successfully.";
  }
  void refusals() {
    QFETCH(QString, serverArg);
    QFETCH(QString, value);
    QFETCH(QString, user);
    QFETCH(QString, text);
    // A different setting needs a new server. It must be started before NewMain, which reads the
    // port from the fixture.
    if (!serverArg.isEmpty()) StartServer({serverArg.toStdString(), value.toStdString()});
    TfrmMain& m = NewMain();
    LogOn(user.toLatin1().constData());
    QCOMPARE(dialogs().texts(), QStringList{text + kSupervisor});
    // value(0) returns a default entry when the list is empty, so a missing message fails the
    // comparison instead of reading past the end.
    QCOMPARE(dialogs().messages.value(0).kind, ui::MsgKind::Warning);
    // The refusal comes after the connection was made, so the window has to disconnect again and
    // release the logon button.
    QVERIFY(!m.Broker().Connected());
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QCOMPARE(MainPart<QToolButton>(m, "cmdLogon")->toolTip(), QString("Connect to Orvik"));
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled());
    QVERIFY(!MainPart<QToolButton>(m, "cmdPatient")->isEnabled());
  }

  // The number the server gives in its version answer becomes the broker's time limit. 45 and 120
  // are taken as they are, while 20 comes out as 30.
  void theVersionAnswerSetsTheTimeLimit_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("timeLimit");
    QTest::newRow("45") << "45" << 45;
    QTest::newRow("20") << "20" << 30;
    QTest::newRow("120") << "120" << 120;
  }
  void theVersionAnswerSetsTheTimeLimit() {
    QFETCH(QString, answer);
    QFETCH(int, timeLimit);
    StartServer({"--client-time-limit", answer.toStdString()});
    TfrmMain& m = LoggedOn();
    QCOMPARE(m.Broker().TimeLimit(), timeLimit);
  }

  void menusFollowTheSetupKey_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("keyed");
    QTest::newRow("without SC ZEPA SETUP") << "ZEPA,CLERK" << false;
    QTest::newRow("with SC ZEPA SETUP") << "ZEPA,ADMIN" << true;
  }
  // The same window is checked with and without the setup key. Setup, report and
  // multiple-assignment commands follow the key; patient commands are open to both users.
  void menusFollowTheSetupKey() {
    QFETCH(QString, user);
    QFETCH(bool, keyed);
    TfrmMain& m = LoggedOn(user.toLatin1().constData());
    for (QAction* a :
         {MainPart<QAction>(m, "Teamsetup1"), MainPart<QAction>(m, "PositionAssignments1"),
          MainPart<QAction>(m, "AssignStaff1"), MainPart<QAction>(m, "SelectReport1"),
          MainPart<QAction>(m, "ZEPAParameters1"), MainPart<QMenu>(m, "mnuTeam")->menuAction(),
          MainPart<QMenu>(m, "mnuReports")->menuAction(),
          MainPart<QMenu>(m, "mnuWindow")->menuAction(),
          MainPart<QMenu>(m, "mnuPreferences")->menuAction(),
          MainPart<QMenu>(m, "mnuMultipleAssignments")->menuAction(),
          MainPart<QMenu>(m, "mnuMultipleReassignments")->menuAction(),
          MainPart<QAction>(m, "ShowAllTeams")})
      QVERIFY2(a->isEnabled() == keyed, qPrintable(a->objectName() + " " + a->text()));
    QCOMPARE(MainPart<QToolButton>(m, "cmdTeam")->isEnabled(), keyed);
    QCOMPARE(MainPart<QToolButton>(m, "cmdposition")->isEnabled(), keyed);
    QVERIFY(MainPart<QAction>(m, "PatientAssign")->isEnabled());
    QVERIFY(MainPart<QMenu>(m, "mnuPatient")->menuAction()->isEnabled());
    QVERIFY(MainPart<QToolButton>(m, "cmdPatient")->isEnabled());
    QCOMPARE(m.HasDeleteKey(), keyed);

    // A child window that took the menus over: only logon and logoff follow the connection
    // until it gives them back.
    m.TakeOverMenus(mainwin::MainCommand::PatientAssignment);
    // Drops the connection behind the window's back, without the logoff command, so that
    // UpdateMenus is what has to react.
    m.Broker().setConnected(false);
    m.UpdateMenus();
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled() &&
            !MainPart<QAction>(m, "Logoff1")->isEnabled());
    QVERIFY(!MainPart<QAction>(m, "PatientAssign")->isEnabled());
    // Still in its old state although the connection is gone, because the menus are taken over.
    // Giving them back works the states out anew and turns it off for both users.
    QCOMPARE(MainPart<QAction>(m, "Teamsetup1")->isEnabled(), keyed);
    m.GiveBackMenus(mainwin::MainCommand::PatientAssignment);
    QVERIFY(!MainPart<QAction>(m, "Teamsetup1")->isEnabled());
  }

  // A command two windows hold comes back when both are gone, whether or not a window has
  // taken the menus over meanwhile.
  void aCommandTwoWindowsHoldWaitsForBoth_data() {
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("menus managed") << false;
    QTest::newRow("menus taken over") << true;
  }
  // A hold lasts as long as the widget it was made for. Nothing releases it by a call; destroying
  // the widget does.
  void aCommandTwoWindowsHoldWaitsForBoth() {
    QFETCH(bool, takenOver);
    TfrmMain& m = LoggedOn();
    if (takenOver) m.TakeOverMenus(mainwin::MainCommand::PatientAssignment);
    QAction* staff = MainPart<QAction>(m, "AssignStaff1");
    // The widgets have no parent, so resetting the pointers is what destroys them, one at a time
    // and in a known order.
    auto first = std::make_unique<QWidget>();
    auto second = std::make_unique<QWidget>();
    m.DisableWhileOpen(mainwin::MainCommand::AssignStaff, first.get());
    m.DisableWhileOpen(mainwin::MainCommand::AssignStaff, second.get());
    QVERIFY(!staff->isEnabled());
    first.reset();
    // The second widget still holds the command. A simple on/off state instead of a count of
    // holders would fail here.
    QVERIFY(!staff->isEnabled());
    second.reset();
    QVERIFY(staff->isEnabled());
  }

  // Refuses the question once and accepts it once, through the menu and through the button, then
  // logs off on a broker that is already disconnected.
  void logoffWithAChildWindowAsksFirst() {
    TfrmMain& m = LoggedOn();
    auto* child = new QWidget;
    child->setWindowTitle("Child");
    m.AddChildWindow(child);
    QCOMPARE(child->font(), m.font());

    dialogs().answer(Button::No);
    Trigger(MainPart<QAction>(m, "Logoff1"));
    const QString question = "This will close down all ZEPA windows.\rDo you want to continue?";
    QCOMPARE(dialogs().texts(), QStringList{question});
    QCOMPARE(dialogs().messages.value(0).buttons, Button::Yes | Button::No);
    // After No nothing may have changed: button down, broker connected, child window open.
    QVERIFY(MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY(m.Broker().Connected());
    QVERIFY(m.ChildWindowsOpen());

    dialogs().answer(Button::Yes);
    // The button is down while connected, so a click lets it up, and that means logoff.
    MainPart<QToolButton>(m, "cmdLogon")->click();  // released: logoff
    // The record of messages grows through the whole test, so the second question is compared
    // together with the first.
    QCOMPARE(dialogs().texts(), QStringList({question, question}));
    QVERIFY(!m.ChildWindowsOpen());
    QVERIFY(!m.Broker().Connected());
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    // Not the same text as " No Connection", which a new window shows and which also appears when
    // the connection is lost.
    QCOMPARE(MainPart<QLabel>(m, "pnlConnectStatus")->text(), QString(" Not Connected."));
    QCOMPARE(MainPart<QToolButton>(m, "cmdLogon")->toolTip(), QString("Connect to Orvik"));
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled() &&
            !MainPart<QAction>(m, "Logoff1")->isEnabled());
    QVERIFY(!MainPart<QToolButton>(m, "cmdPatient")->isEnabled() &&
            !MainPart<QToolButton>(m, "cmdTeam")->isEnabled());

    // A broker that disconnected by itself: logging off still puts the panel right.
    LogOn("ZEPA,ADMIN");
    // The broker is disconnected, but the button is still down, so the next click takes the logoff
    // path.
    m.Broker().setConnected(false);
    MainPart<QToolButton>(m, "cmdLogon")->click();
    QCOMPARE(MainPart<QLabel>(m, "pnlConnectStatus")->text(), QString(" Not Connected."));
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled() &&
            !MainPart<QToolButton>(m, "cmdPatient")->isEnabled());
  }

  // A failed logon goes to the exception handler and leaves the window disconnected; the
  // logon button works again afterwards.
  void aFailedLogonReachesTheHandlerAndReleasesTheGuard() {
    TfrmMain& m = NewMain({"S=127.0.0.1", "P=1"});  // nobody listens there
    // Without Ignore queued, the handler's message box would have no answer.
    dialogs().answer(Button::Ignore);
    MainPart<QToolButton>(m, "cmdLogon")->click();
    QCOMPARE(dialogs().messages.size(), 1);
    const auto shown = dialogs().messages.value(0);
    // The class name comes first, then the broker's text; the plain explanation is checked below
    // at the end of the same message. The middle depends on the error, so it is not compared.
    QVERIFY2(shown.text.startsWith("EBrokerError\rError encountered.\r\nFunction was: "),
             qPrintable(shown.text));
    // The error's own text, then what it means.
    QVERIFY2(shown.text.endsWith("\r\rThe server at 127.0.0.1:1 refused the connection."),
             qPrintable(shown.text));
    QCOMPARE(shown.buttons, Button::Abort | Button::Ignore | Button::Help);
    QCOMPARE(shown.helpContext, 80000);
    // Ignore carries on; the program is not asked to end.
    QCOMPARE(endings_, 0);
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY(!m.Broker().Connected());
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled());

    // The same window is used again: the command line is read at each logon, so changing it is
    // enough. The long name PORT is accepted like P.
    m.CommandLine = {"S=127.0.0.1", "PORT=" + QString::number(fixture_->server().port())};
    // This works only if the failed attempt cleared the mark that a logon is running; otherwise
    // the command would be ignored.
    LogOn("ZEPA,ADMIN");
    QVERIFY(m.Broker().Connected());
    QVERIFY(MainPart<QToolButton>(m, "cmdLogon")->isChecked());
  }

  // An ordinary error offers Abort, Ignore and Help, and Abort ends the program. For lack of
  // memory the choice depends on the child windows: without one, OK ends the program; with one
  // open, OK carries on so that work can still be saved or closed, and Abort ends it.
  void theExceptionHandlerShowsClassAndMessage_data() {
    QTest::addColumn<bool>("memory");
    QTest::addColumn<bool>("child");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("endings");
    // Combinations of buttons are stored as int, so that one plain column type serves single
    // buttons and combinations alike.
    const int abortIgnoreHelp = int(Button::Abort | Button::Ignore | Button::Help);
    QTest::newRow("Ignore") << false << false << int(Button::Ignore) << abortIgnoreHelp << 0;
    QTest::newRow("Abort") << false << false << int(Button::Abort) << abortIgnoreHelp << 1;
    QTest::newRow("memory, no child")
        << true << false << int(Button::Ok) << int(Button::Ok | Button::Help) << 1;
    QTest::newRow("memory, child, OK")
        << true << true << int(Button::Ok) << int(Button::Ok | Button::Abort | Button::Help) << 0;
    QTest::newRow("memory, child, Abort") << true << true << int(Button::Abort)
                                          << int(Button::Ok | Button::Abort | Button::Help) << 1;
  }
  void theExceptionHandlerShowsClassAndMessage() {
    QFETCH(bool, memory);
    QFETCH(bool, child);
    QFETCH(int, answer);
    QFETCH(int, buttons);
    QFETCH(int, endings);
    TfrmMain& m = NewMain();
    // The main window takes the widget over, so it is not deleted here.
    if (child) m.AddChildWindow(new QWidget);
    dialogs().answer(Button(answer));
    // Through the application's event delivery, as from any slot.
    QTimer::singleShot(0, &m, [memory] {
      // Thrown from a timer call, the exception passes out through the application's event
      // delivery, where TZepaApplication hands it to the handler. Called directly from the test,
      // it would reach Qt Test instead.
      if (memory) throw mainwin::EInsufficientMemory("Insufficient memory");
      throw session::EConvertError("'4x' is not a valid integer value");
    });
    // Runs the event loop, without which the timer above would not fire.
    QTRY_COMPARE(dialogs().messages.size(), 1);
    // A memory error is shown by its message alone; other errors have the class name on the line
    // before.
    QCOMPARE(dialogs().texts().value(0),
             memory ? QString("Insufficient memory")
                    : QString("EConvertError\r'4x' is not a valid integer value"));
    QCOMPARE(int(dialogs().messages.value(0).buttons), buttons);
    QCOMPARE(dialogs().messages.value(0).helpContext, 80000);
    QCOMPARE(endings_, endings);
  }

  void statusMessageClearsItselfMemoMessageStays() {
    TfrmMain& m = NewMain();
    // Shortened so that the test need not wait seconds for the text to go.
    MainPart<QTimer>(m, "tmrStatusMsg")
        ->setInterval(20);  // 7000 ms as built (startsDisconnectedWithTheFixedSettings)
    m.StatusMessage("Saved.", false);
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->text(), QString("Saved."));
    QVERIFY(MainPart<QTimer>(m, "tmrStatusMsg")->isActive());
    // Waits for the timer to clear the text. The check after it shows that the timer runs once and
    // does not repeat.
    QTRY_COMPARE(MainPart<QLabel>(m, "pnlStatus")->text(), QString());
    QVERIFY(!MainPart<QTimer>(m, "tmrStatusMsg")->isActive());

    // A fixed line shown while a message's timer runs stays: the timer stops.
    m.StatusMessage("Saved.", false);
    // Without stopping the timer left by "Saved.", the fixed line would be wiped when it ran out.
    m.StatusMemoMessage(2, false, false);
    QVERIFY(!MainPart<QTimer>(m, "tmrStatusMsg")->isActive());

    // The first number picks the text. The last argument chooses the colour: true gives white
    // here, false gives black below.
    m.StatusMemoMessage(1, false, true);
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->text(),
             QString("extensive list...  please wait..."));
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->palette().color(QPalette::WindowText),
             QColor(Qt::white));
    QVERIFY(!MainPart<QTimer>(m, "tmrStatusMsg")->isActive());
    m.StatusMemoMessage(2, false, false);
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->text(), QString("assignments filed"));
    QCOMPARE(MainPart<QLabel>(m, "pnlStatus")->palette().color(QPalette::WindowText),
             QColor(Qt::black));
    QVERIFY(!MainPart<QTimer>(m, "tmrStatusMsg")->isActive());
    // The window registers itself as the current shell, which is how code in the session part
    // reaches it.
    QCOMPARE(session::CurrentShell(), static_cast<session::Shell*>(&m));
  }

  // Changes font, tool bar and two filters in one window, checks the file, opens a second window
  // on the same file, and then restores the defaults there. The second half needs the values the
  // first half saved.
  void preferencesReachTheNextWindowAndDefaultsComeBack() {
    TfrmMain& m = LoggedOn();
    QVERIFY(MainPart<QMenu>(m, "mnuPreferences")->menuAction()->isEnabled());
    // The offscreen platform has neither "Courier New" nor bold italic faces, so the user's
    // choice is put into the dialog's sample, which is what the dialog returns.
    dialogs().onDialog("QFontDialog", [&](QDialog& d) {
      auto& dialog = static_cast<QFontDialog&>(d);
      QCOMPARE(dialog.currentFont().pointSize(), 9);  // it opens with the window's font
      QFont f("Courier New", 10);
      f.setBold(true);
      f.setItalic(true);
      // The sample is picked out by its place, a line edit directly inside a group box. The other
      // line edits of the dialog are left alone.
      for (QLineEdit* edit : d.findChildren<QLineEdit*>())
        if (qobject_cast<QGroupBox*>(edit->parentWidget())) edit->setFont(f);
      // Proves that setting the sample really changed the dialog's answer before it is accepted.
      QCOMPARE(dialog.currentFont(), f);
      d.accept();
    });
    Trigger(MainPart<QAction>(m, "Fonts1"));
    QCOMPARE(m.font().family(), QString("Courier New"));
    // These three commands are toggles and start switched on, so one trigger turns each off.
    Trigger(MainPart<QAction>(m, "ToolBar1"));  // off
    Trigger(MainPart<QAction>(m, "ActiveOnly1"));
    Trigger(MainPart<QAction>(m, "mnuPrimCare"));
    QVERIFY(MainPart<QToolBar>(m, "ToolBar")->isHidden());

    QFile ini(QDir(qEnvironmentVariable("ZEPA_SETTINGS_DIR")).filePath("ZEPA.INI"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // Closed so that the same QFile can be opened again after the defaults are restored.
    ini.close();
    QVERIFY2(text.contains("Style=BoldItalic") && text.contains("Size=10"), qPrintable(text));

    // This destroys the first window, so m must not be used below. The new window is not logged on
    // yet, and the checks that follow show that the preferences need no connection.
    TfrmMain& next = NewMain();
    QCOMPARE(next.font().family(), QString("Courier New"));
    QCOMPARE(next.font().pointSize(), 10);
    QVERIFY(next.font().bold() && next.font().italic());
    QVERIFY(!MainPart<QAction>(next, "ToolBar1")->isChecked() &&
            MainPart<QToolBar>(next, "ToolBar")->isHidden());
    QVERIFY(!MainPart<QAction>(next, "ActiveOnly1")->isChecked());
    QVERIFY(!MainPart<QAction>(next, "mnuPrimCare")->isChecked());
    auto* child = new QWidget;
    auto* tabs = new QTabWidget(child);
    // A font set on the widget itself is not replaced by its parent's. The tab widget therefore
    // shows whether AddChildWindow goes through the inner widgets too.
    tabs->setFont(QFont("Arial", 8));
    next.AddChildWindow(child);
    QCOMPARE(tabs->font().family(), QString("Courier New"));

    // The preference commands are off in a window that is not connected, and Trigger refuses a
    // disabled command.
    LogOn("ZEPA,ADMIN");
    dialogs().onDialog("QColorDialog", [](QDialog& d) {
      static_cast<QColorDialog&>(d).setCurrentColor(QColor(0, 0, 255));
      d.accept();
    });
    Trigger(MainPart<QAction>(next, "Colors1"));
    QCOMPARE(MainPart<QMdiArea>(next, "mdiArea")->background().color(), QColor(0, 0, 255));
    // Blue 255 is stored as 255 * 65536 = 16711680. The section and key are written in another
    // case on purpose, since reading ignores case.
    QCOMPARE(mainwin::PreferencesFile().Read("color", "COLOR", {}), QString("16711680"));

    Trigger(MainPart<QAction>(next, "Default1"));
    QVERIFY(MainPart<QMdiArea>(next, "mdiArea")->background().color() != QColor(0, 0, 255));
    QCOMPARE(next.font().family(), QString("Arial"));
    QCOMPARE(next.font().pointSize(), 9);
    QVERIFY(!next.font().bold() && !next.font().italic());
    // Windows that are already open get the default font as well, including the tab widget that
    // once had a font of its own.
    QCOMPARE(child->font().family(), QString("Arial"));
    QCOMPARE(tabs->font().family(), QString("Arial"));
    QVERIFY(MainPart<QAction>(next, "mnuPrimCare")->isChecked());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QString restored = QString::fromUtf8(ini.readAll());
    // Restoring the defaults removes the font and colour entries instead of writing default values
    // for them.
    QVERIFY2(!restored.contains("[Font]") && !restored.contains("Color"), qPrintable(restored));
    // Primary care is written back as on, but the tool bar keeps the user's choice of 0: it is not
    // part of the defaults.
    QVERIFY2(restored.contains("PrimaryCare=1") && restored.contains("ToolBar=0"),
             qPrintable(restored));
  }

  void helpAndAbout() {
    TfrmMain& m = NewMain();
    // The help file is shared by the whole program. Opening the contents must name ZEPA.hlp again
    // and not use whatever was set last.
    ui::SetHelpFile("tavro.hlp");  // as a sign-on window leaves it
    Trigger(MainPart<QAction>(m, "Contents1"));
    QCOMPARE(dialogs().helps.value(0), qMakePair(QString("ZEPA.hlp"), 100));
    MainPart<QToolButton>(m, "cmdHelp")->click();
    QCOMPARE(dialogs().helps.size(), 2);

    QStringList labels;
    // The dialog exists only while the command runs, so its texts are copied out here and compared
    // afterwards.
    dialogs().onDialog("TfrmAbout", [&](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("About ZEPA v1.2"));
      // Equal minimum and maximum sizes mean that the box cannot be resized.
      QCOMPARE(d.minimumSize(), d.maximumSize());
      for (const char* name : {"ProductName", "Version", "lblOS", "lblMemoryCaption", "lblMemory"})
        labels << d.findChild<QLabel*>(name)->text();
      d.accept();
    });
    Trigger(MainPart<QAction>(m, "About1"));
    QCOMPARE(labels.value(0), QString("ZEPA Team Manager"));
    QCOMPARE(labels.value(1), QString("Version 1.2.0.0"));
    QVERIFY(labels.value(2).startsWith("Linux v"));
    QCOMPARE(labels.value(3), QString("Physical Memory Available to Windows:"));
    // The amount varies from machine to machine, so only its form is checked: digits, one comma,
    // three digits and the unit.
    QVERIFY2(QRegularExpression("^\\d+,\\d{3} KB$").match(labels.value(4)).hasMatch(),
             qPrintable(labels.value(4)));
  }

  // GOLD TEAM tells the cases apart. With the rule WhileActiveOnly it appears once "active only"
  // is switched off; with Always it stays hidden even then.
  void teamPickerScreens_data() {
    QTest::addColumn<bool>("activeOnly");
    QTest::addColumn<int>("rule");
    QTest::addColumn<bool>("goldListed");
    using R = mainwin::TeamScreenRule;
    QTest::newRow("setup, active only") << true << int(R::WhileActiveOnly) << false;
    QTest::newRow("setup, all teams") << false << int(R::WhileActiveOnly) << true;
    QTest::newRow("other command, all teams") << false << int(R::Always) << false;
  }
  void teamPickerScreens() {
    QFETCH(bool, activeOnly);
    QFETCH(int, rule);
    QFETCH(bool, goldListed);
    TfrmMain& m = LoggedOn();
    // The command flips its state, so it is triggered only when the current state is not the
    // wanted one.
    if (MainPart<QAction>(m, "ActiveOnly1")->isChecked() != activeOnly)
      Trigger(MainPart<QAction>(m, "ActiveOnly1"));
    m.Pickers().PrepareTeamPicker("Select Team", true, mainwin::TeamScreenRule(rule));
    QStringList teams;
    QString title;
    dialogs().onDialog("TfrmLookUp", [&](QDialog& d) {
      teams = Items(d);
      title = d.windowTitle();
      d.reject();
    });
    bool isNew = false;
    // Execute returns after the scripted dialog is closed; rejecting it gives false.
    QVERIFY(!m.Pickers().FMLookUp1->Execute(isNew));
    QCOMPARE(title, QString("Select Team"));
    // A closed team is still listed. The screen leaves out GOLD TEAM, not teams closed to
    // assignments.
    QVERIFY2(teams.contains("RED TEAM") && teams.contains("CLOSED TEAM"),
             qPrintable(teams.join(',')));
    QCOMPARE(teams.contains("GOLD TEAM"), goldListed);
  }

  void positionPickerListsTheTeamsActivePositions() {
    TfrmMain& m = LoggedOn();
    m.Pickers().PreparePositionPicker("1", "RED TEAM");
    // The screen is M code run by the server for each entry. It tests that the second piece of the
    // entry's zero node is 1, the team number passed above, and, after the comma, that the
    // position is active.
    QCOMPARE(m.Pickers().ltrPosition2->Screen, QString("IF $P(^(0),U,2)=1,+$$ACTTP^SCMCTPU(Y)=1"));
    QCOMPARE(m.Pickers().lkpPosition->FMLister(), m.Pickers().ltrPosition2);
    QStringList positions;
    dialogs().onDialog("TfrmLookUp", [&](QDialog& d) {
      positions = Items(d);
      QCOMPARE(d.windowTitle(), QString("Select position in Team: RED TEAM"));
      d.reject();
    });
    bool isNew = false;
    m.Pickers().lkpPosition->Execute(isNew);
    // Sorted so that the order in which the server lists the positions does not matter.
    positions.sort();
    QCOMPARE(positions, QStringList({"RED NURSE", "RED PHYSICIAN", "RED RESIDENT", "RED VACANT"}));

    // GOLD TEAM's one position is inactive: nothing to pick, no dialog.
    m.Pickers().PreparePositionPicker("3", "GOLD TEAM");
    // With nothing to choose from, Execute returns false at once. The list of dialogs below still
    // holds the one from RED TEAM.
    QVERIFY(!m.Pickers().lkpPosition->Execute(isNew));
    QCOMPARE(dialogs().dialogs, QStringList{"TfrmLookUp"});
    // "Select position in Team: " has 25 characters, so with 80 more the title would be 105 long;
    // it is cut to 75.
    m.Pickers().PreparePositionPicker("1", QString(80, 'X'));
    QCOMPARE(m.Pickers().lkpPosition->Title.size(), 75);
  }

  // Team 5 is closed and asks each time it is picked: the first answer is not remembered, so two
  // questions are recorded. An open team is accepted without a question.
  void aClosedTeamAsksBeforeAssigning() {
    TfrmMain& m = LoggedOn();
    QVERIFY(m.Pickers().ConfirmClosedTeam("1"));  // RED TEAM is open
    QVERIFY(dialogs().messages.isEmpty());
    dialogs().answer(Button::No);
    QVERIFY(!m.Pickers().ConfirmClosedTeam("5"));
    dialogs().answer(Button::Yes);
    QVERIFY(m.Pickers().ConfirmClosedTeam("5"));
    const QString question =
        "This team is currently closed.\rDo you still wish to assign patients?";
    QCOMPARE(dialogs().texts(), QStringList({question, question}));
    QCOMPARE(dialogs().messages.value(0).kind, ui::MsgKind::Confirmation);
  }

  // A logon that fails once the broker is connected leaves it disconnected, whether the
  // failure is raised (a refused call, or a version answer that is no number) or the broker
  // keeps quiet about a failed connect.
  void aLogonFailingAfterTheConnectDisconnects_data() {
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a refused call") << false << true << "EBrokerError\r";
    QTest::newRow("a version answer that is no number")
        << true << true << "EConvertError\r'' is not a valid integer value";
    QTest::newRow("a quiet connect failure") << true << false << "";
  }
  void aLogonFailingAfterTheConnectDisconnects() {
    QFETCH(bool, quiet);
    QFETCH(bool, reachable);
    QFETCH(QString, shown);
    // Only one of the two calls runs, so one window is made. Port 1 stands for a server that
    // cannot be reached.
    TfrmMain& m = reachable ? NewMain() : NewMain({"S=127.0.0.1", "P=1"});
    if (quiet) m.Broker().setShowErrorMsgs(semQuiet);
    // Once the context is open (the logon then changes the button's hint), a refused context
    // takes it away again, so the next calls are refused by the server.
    struct ContextThief : QObject {
      TfrmMain& m;
      explicit ContextThief(TfrmMain& main) : m(main) {}
      bool eventFilter(QObject*, QEvent* e) override {
        // Qt sends this event when a tool tip is set. The text is compared so that the hint going
        // back to "Connect to Orvik" does not set it off.
        if (e->type() == QEvent::ToolTipChange &&
            MainPart<QToolButton>(m, "cmdLogon")->toolTip() == "Disconnect from Orvik")
          m.Broker().CreateContext("NO SUCH CONTEXT");
        // False lets the event go on to the button as usual.
        return false;
      }
    } thief(m);
    MainPart<QToolButton>(m, "cmdLogon")->installEventFilter(&thief);
    // The quiet connect failure shows no box, so no answer is queued for it.
    if (!shown.isEmpty()) dialogs().answer(Button::Ignore);
    LogOn("ZEPA,ADMIN");
    // Taken off as soon as the logon is over, so that later changes of the hint do not touch the
    // context.
    MainPart<QToolButton>(m, "cmdLogon")->removeEventFilter(&thief);
    if (shown.isEmpty()) {
      QVERIFY(dialogs().messages.isEmpty());
    } else {
      QCOMPARE(dialogs().messages.size(), 1);
      QVERIFY2(dialogs().texts().value(0).startsWith(shown),
               qPrintable(dialogs().texts().value(0)));
    }
    // Whatever the cause, the end state is the same: disconnected, button up and logon offered.
    QVERIFY(!m.Broker().Connected());
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QCOMPARE(MainPart<QToolButton>(m, "cmdLogon")->toolTip(), QString("Connect to Orvik"));
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled() &&
            !MainPart<QAction>(m, "Logoff1")->isEnabled());
  }

  // The user's own Cancel in the sign-on window is shown with its reason.
  void cancellingTheSignOnSaysWhy() {
    // No codes are preset here and LogOn is not used, so the sign-on window really opens and can
    // be cancelled.
    TfrmMain& m = NewMain();
    dialogs().onDialog("TfrmSignon", [](QDialog& d) { d.reject(); });
    dialogs().answer(Button::Ignore);
    Trigger(MainPart<QAction>(m, "Logon1"));
    QVERIFY2(dialogs().texts().value(0).endsWith(
                 "\r\rYou were not signed on: User Cancelled Login Process"),
             qPrintable(dialogs().texts().value(0)));
    QVERIFY(!m.Broker().Connected());
  }

  // A server that goes away while nothing is asked of it is noticed within seconds, long before
  // the next keep-alive: the panel says so, the user is told, and Logon is offered.
  void aLostConnectionIsShownAtOnce() {
    TfrmMain& m = LoggedOn();
    // The wait below lasts about five seconds by default, far less than this interval, so a
    // keep-alive call cannot be what noticed the loss.
    QVERIFY(m.Broker().KeepAliveInterval() > 30000);
    // SIGKILL cannot be caught, so the server has no chance to say goodbye.
    fixture_->server().Kill(SIGKILL);
    QTRY_COMPARE(MainPart<QLabel>(m, "pnlConnectStatus")->text(), QString(" No Connection"));
    // The panel may change before the message appears, so each is waited for separately.
    QTRY_COMPARE(dialogs().messages.size(), 1);
    QCOMPARE(dialogs().texts().value(0),
             QString("The connection to the server at 127.0.0.1:%1 was lost.\rChoose Logon to "
                     "connect again.")
                 .arg(fixture_->server().port()));
    QVERIFY(!m.Broker().Connected());
    QVERIFY(!MainPart<QToolButton>(m, "cmdLogon")->isChecked());
    QVERIFY(MainPart<QAction>(m, "Logon1")->isEnabled());
    QVERIFY(!MainPart<QAction>(m, "Logoff1")->isEnabled());
    // The window must put its commands away by itself here, as no logoff command was given.
    QVERIFY(!MainPart<QToolButton>(m, "cmdPatient")->isEnabled() &&
            !MainPart<QToolButton>(m, "cmdTeam")->isEnabled());
    QVERIFY(!MainPart<QAction>(m, "ShowAllTeams")->isEnabled());
  }

  // "Show All Team Assignments" is the signed-on user's, not the workstation's.
  void showAllTeamAssignmentsFollowsTheUser() {
    TfrmMain& m = LoggedOn("ZEPA,ADMIN");
    QVERIFY(!MainPart<QAction>(m, "ShowAllTeams")->isChecked());
    Trigger(MainPart<QAction>(m, "ShowAllTeams"));
    QVERIFY(MainPart<QAction>(m, "ShowAllTeams")->isChecked());
    Trigger(MainPart<QAction>(m, "Logoff1"));
    // Logging off clears the mark, so the next user does not inherit it.
    QVERIFY(!MainPart<QAction>(m, "ShowAllTeams")->isChecked());
    LogOn("ZEPA,CLERK");
    QVERIFY(!MainPart<QAction>(m, "ShowAllTeams")->isChecked());
    // The clerk has no setup key, so the command is off as well as unchecked.
    QVERIFY(!MainPart<QAction>(m, "ShowAllTeams")->isEnabled());
    Trigger(MainPart<QAction>(m, "Logoff1"));
    LogOn("ZEPA,ADMIN");
    // The administrator's choice comes back at the next logon, although another user was signed on
    // in between.
    QVERIFY(MainPart<QAction>(m, "ShowAllTeams")->isChecked());
  }

  // The tool bar's own menu and "&Tool Bar" stay in step, and the choice is saved.
  void theToolBarMenuKeepsTheMenuItemInStep() {
    TfrmMain& m = NewMain();
    // Qt provides this action for a tool bar's context menu. It is separate from ToolBar1, so the
    // window has to connect the two in both directions.
    QAction* barMenu = MainPart<QToolBar>(m, "ToolBar")->toggleViewAction();
    barMenu->trigger();
    QVERIFY(MainPart<QToolBar>(m, "ToolBar")->isHidden());
    QVERIFY(!MainPart<QAction>(m, "ToolBar1")->isChecked());
    // Written at once, not when the window closes.
    QCOMPARE(mainwin::PreferencesFile().Read("General", "ToolBar", {}), QString("0"));
    Trigger(MainPart<QAction>(m, "ToolBar1"));
    QVERIFY(!MainPart<QToolBar>(m, "ToolBar")->isHidden());
    QVERIFY(barMenu->isChecked());
    QCOMPARE(mainwin::PreferencesFile().Read("General", "ToolBar", {}), QString("1"));
  }

  // F1 on a highlighted menu item opens its topic, and every item's topic has a page in the
  // help book.
  void everyMenuTopicHasAPage() {
    TfrmMain& m = NewMain();
    // popup() returns immediately, while exec() would block until the menu was closed.
    MainPart<QMenu>(m, "mnuHelp")->popup(m.mapToGlobal(QPoint(0, 0)));
    MainPart<QMenu>(m, "mnuHelp")->setActiveAction(MainPart<QAction>(m, "Contents1"));
    QTest::keyClick(MainPart<QMenu>(m, "mnuHelp"), Qt::Key_F1);
    MainPart<QMenu>(m, "mnuHelp")->close();
    // F1 opens the topic about the menu item, 10. Choosing the item opens the contents, 100, as
    // helpAndAbout checks.
    QCOMPARE(dialogs().helps.value(0), qMakePair(QString("ZEPA.hlp"), 10));
    for (QAction* a : m.findChildren<QAction*>()) {
      const int context = a->property("helpContext").toInt();
      // An action without the property gives 0 and is skipped.
      if (context > 0)
        QVERIFY2(!ui::HelpPage(ZEPA_HELP_BOOK, context).isEmpty(),
                 qPrintable(a->objectName() + " " + QString::number(context)));
    }
  }

  // The help viewer belongs to the main window: Escape closes it, and it goes with the window.
  void theHelpViewerGoesWithTheMainWindow() {
    TfrmMain& m = NewMain();
    ui::ShowHelpViewer(ZEPA_HELP_BOOK, 100);
    // Becomes null when the viewer is deleted, which is what the checks below rely on; a plain
    // pointer would dangle.
    QPointer<QWidget> viewer;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "helpViewer") viewer = w;
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), static_cast<QWidget*>(&m));
    QVERIFY(viewer->isWindow() && viewer->isVisible());
    // Made active first, as it would be when a user presses Escape in it.
    viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer, Qt::Key_Escape);
    // Waits, because the viewer may be deleted only when the event loop runs again.
    QTRY_VERIFY(!viewer);  // closed and gone

    ui::ShowHelpViewer(ZEPA_HELP_BOOK, 100);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "helpViewer") viewer = w;
    QVERIFY(viewer);
    main_.reset();
    // No waiting is needed this time: a child widget is deleted together with its parent.
    QVERIFY(!viewer);
  }

  // The tool bar's buttons are named for screen readers, and the mouse over them leaves the
  // status bar's panels shown.
  void theToolBarKeepsTheStatusPanels() {
    TfrmMain& m = LoggedOn();
    for (QToolButton* b :
         {MainPart<QToolButton>(m, "cmdClose"), MainPart<QToolButton>(m, "cmdLogon"),
          MainPart<QToolButton>(m, "cmdTeam"), MainPart<QToolButton>(m, "cmdposition"),
          MainPart<QToolButton>(m, "cmdPatient"), MainPart<QToolButton>(m, "cmdHelp")})
      QVERIFY(!b->accessibleName().isEmpty());
    QVERIFY(MainPart<QLabel>(m, "pnlConnectStatus")->isVisible());
    // Qt's main window normally shows a status tip as a temporary message, and that hides the
    // ordinary panels of the status bar. The event is sent by hand to show that this does not
    // happen here.
    QStatusTipEvent tip(MainPart<QToolButton>(m, "cmdTeam")
                            ->statusTip());  // as the mouse entering the button sends
    QApplication::sendEvent(MainPart<QToolButton>(m, "cmdTeam"), &tip);
    QVERIFY(MainPart<QLabel>(m, "pnlConnectStatus")->isVisible());
  }

  // A plain message box is captioned with the application's title.
  void plainMessagesCarryTheApplicationTitle() {
    // No main window is open in this test, so the caption must come from what initTestCase
    // prepared.
    ui::ShowMessage("Parameter updated!");
    QCOMPARE(dialogs().messages.value(0).caption, QString("Teamwell"));
  }

  // Help asked for while a modal window is open comes in front of it and can be used.
  void helpComesInFrontOfAModalWindow() {
    TfrmMain& m = NewMain();
    QDialog modal(&m);
    QPointer<QWidget> viewer;
    // Fires inside modal.exec(), when the window is already modal. The last step accepts the
    // dialog, without which exec() would not return.
    QTimer::singleShot(0, &modal, [&] {
      ui::ShowHelpViewer(ZEPA_HELP_BOOK, 160000);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer" && w->isVisible()) viewer = w;
      modal.accept();
    });
    modal.exec();
    QVERIFY(viewer);
    // A modal window blocks the main window and its other children. As a child of the modal
    // window, the viewer can be used.
    QCOMPARE(viewer->parentWidget(), static_cast<QWidget*>(&modal));
  }

  // Abort makes close() return false and leaves everything as it was. Yes closes the children and
  // also disconnects the broker.
  void closingWithChildWindowsAsks() {
    TfrmMain& m = LoggedOn();
    m.AddChildWindow(new QWidget);
    dialogs().answer(Button::Abort);
    QVERIFY(!m.close());
    QVERIFY(m.Broker().Connected());
    dialogs().answer(Button::Yes);
    QVERIFY(m.close());
    QVERIFY(!m.ChildWindowsOpen());
    QVERIFY(!m.Broker().Connected());
    QCOMPARE(dialogs().texts(), QStringList({"Close all forms?", "Close all forms?"}));
  }
  // Checked under the sanitizers: hiding the MDI area as the main window goes calls none of its
  // slots.
  void destroyingTheMainWindowWithAChildWindowOpen() {
    TfrmMain& m = NewMain();
    m.AddChildWindow(new QWidget);
    // Waits until the child is the active sub-window, so that the area has one to give up when it
    // is destroyed.
    QTRY_VERIFY(MainPart<QMdiArea>(m, "mdiArea")->activeSubWindow());
    main_.reset();
  }
};

// The application object of the program, so exceptions escaping event delivery reach the
// handler.
int main(int argc, char** argv) {
  // QTEST_MAIN would create a plain QApplication, and the exceptions thrown in the tests would not
  // reach the handler. Declared before the test object, it is destroyed after it.
  mainwin::TZepaApplication app(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
