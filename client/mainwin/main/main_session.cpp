// Logging on and off: server choice, sign-on, application context, user record, version check,
// site settings and security keys; and the logon button's handler.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>

#include "client/broker/broker.h"
#include "client/broker/config/rpc_config.h"
#include "client/datadict/filer.h"
#include "client/datadict/iens.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/command_line.h"
#include "client/mainwin/main/main_window.h"
#include "client/mainwin/main/version_info.h"
#include "client/session/convert_error.h"
#include "client/session/sc_user.h"
#include "client/session/shell.h"
#include "client/ui/dialogs.h"

namespace zepa::mainwin {
namespace {

// Shown through Refusal, which appends the sentence about whom to contact. The \r characters are
// line breaks in the message.
const QString kRegistrationRefusal = QStringLiteral(
    "Sorry, either you are not currently registered to use\r"
    "this application, or the option is currently out of \r"
    "order on the server.");

// Names the same client version and server patch that VersionCheck sends, so the user reads the
// pair that the server turned down.
QString VersionRefusal() {
  return QStringLiteral("Sorry, client version  \"") + ClientVersion() +
         QStringLiteral("\"  of ZEPA requires\rORVIK server patch  \"") + ServerPatch() +
         QStringLiteral("\"  to run successfully.");
}

// The number a text must be; EConvertError names the text otherwise.
int Number(const QString& text) {
  bool ok = false;
  // Spaces around the number are accepted, so " 9250 " gives 9250; an empty text, "92x" or a
  // number too large for an int leaves ok false and throws.
  const int n = text.trimmed().toInt(&ok);
  if (!ok)
    throw session::EConvertError(
        QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
  return n;
}

}  // namespace

// The click has already flipped the button when this runs, so its checked state says what the user
// wants: pressed means log on, released means log off.
void TfrmMain::cmdLogonClick() {
  if (inLogonHandler_) return;  // the running logon or logoff sets the button when it ends
  // The dialogs opened below wait for the user while this call is still running, so a second click
  // could otherwise start another logon inside the first.
  inLogonHandler_ = true;
  // Clears the flag on a normal return and on an exception alike; without it one failed logon
  // would leave the button dead.
  struct Release {
    bool& running;
    ~Release() { running = false; }
  } release{inLogonHandler_};
  // Read once, before Logon or Logoff changes the button, because the catch block still needs to
  // know which of them ran.
  const bool loggingOn = cmdLogon->isChecked();
  try {
    if (loggingOn)
      Logon();
    else
      Logoff();
  } catch (...) {
    // A failed logon leaves the window disconnected; the handler reports the error.
    if (loggingOn) {
      RPCBroker1->setConnected(false);
      ReleaseLogon();
    }
    // The rethrow skips the call at the end of the method, so the menus are updated here as well.
    UpdateMenus();
    throw;
  }
  UpdateMenus();
}

// Each return of false leaves the button released, directly or through Refusal. Errors are thrown
// instead, and cmdLogonClick then disconnects and releases the button.
bool TfrmMain::Logon() {
  ServerArgs args = ParseServerArgs(CommandLine);
  // The user is asked only when the command line does not give a complete server and port;
  // cancelling ends the logon before the broker is touched.
  if (!args.complete() && !broker::ChooseServer(args.server, args.port)) {
    ReleaseLogon();
    return false;
  }
  RPCBroker1->setTimeLimit(30);
  RPCBroker1->setServer(args.server);
  // A port that is not a number throws here, before a connection is attempted.
  RPCBroker1->setListenerPort(Number(args.port));
  RPCBroker1->setConnected(true);
  if (!RPCBroker1->Connected()) {
    ReleaseLogon();
    return false;
  }
  if (!RPCBroker1->CreateContext(kApplicationContext)) {
    Refusal(kRegistrationRefusal);
    return false;
  }
  cmdLogon->setToolTip(QStringLiteral("Disconnect from Orvik"));
  // Must come before UserKey and the status texts below, which read the user's data from
  // currentUser_.
  currentUser_->Load(*RPCBroker1);
  if (!VersionCheck()) return false;
  ReadSiteSettings();
  hasDeleteKey_ = session::HasSecurityKey(*RPCBroker1, QStringLiteral("SC ZEPA DELETE"));
  hasSetupKey_ = session::HasSecurityKey(*RPCBroker1, QStringLiteral("SC ZEPA SETUP"));

  ShowAllTeams->setChecked(showAllTeams_.value(UserKey()));

  QApplication::beep();
  // The panel text is cut to its first 73 characters.
  pnlConnectStatus->setText((QStringLiteral("Serv:") + currentUser_->ServerText() +
                             QStringLiteral("  ") + QStringLiteral("Acct:") +
                             currentUser_->AccountText() + QStringLiteral("|") +
                             currentUser_->SecondAccountText())
                                .left(73));
  cmdLogon->setChecked(true);
  UpdateMenus();
  StatusMessage(currentUser_->UserName(), false);
  return true;
}

// Sends patch and version joined by "^". The answer "0" refuses this client; another number
// accepts it and is also the new time limit, but never below 30: "45" gives 45, "10" gives 30. An
// answer that is no number throws out of Logon.
bool TfrmMain::VersionCheck() {
  RPCBroker1->setRemoteProcedure(QStringLiteral("SCMC VERIFY C/S SYNC"));
  RPCBroker1->Param()[0].setKind(TParamType::literal);
  RPCBroker1->Param()[0].setValue(ServerPatch() + QStringLiteral("^") + ClientVersion());
  const QString answer = RPCBroker1->CallToString();
  if (answer == QLatin1String("0")) {
    Refusal(VersionRefusal());
    return false;
  }
  RPCBroker1->setTimeLimit(std::max(Number(answer), 30));
  return true;
}

void TfrmMain::ReadSiteSettings() {
  const QString site = GlobalNode(*RPCBroker1, QStringLiteral("^SD(404.91,1,\"ZEPA\")"));
  // Only an exact "1" switches a setting on; any other text, empty included, leaves it off.
  siteAutoLinks_ = datadict::Piece(site, 3) == QLatin1String("1");
  siteUserClassRequired_ = datadict::Piece(site, 1) == QLatin1String("1");
}

void TfrmMain::Refusal(const QString& text) {
  // Disconnects before the message, so that no session is held on the server while the dialog
  // waits for an answer.
  RPCBroker1->setConnected(false);
  ui::MessageDlg(ui::MsgKind::Warning,
                 text + QStringLiteral("\rPlease contact your Supervisor or Ovalt staff for "
                                       "assistance."),
                 ui::Button::Ok);
  ReleaseLogon();
}

void TfrmMain::ReleaseLogon() {
  cmdLogon->setChecked(false);
  cmdLogon->setToolTip(QStringLiteral("Connect to Orvik"));
}

void TfrmMain::Logoff() {
  // A broker that has gone already leaves nothing to ask or close, but the window must show it.
  if (!RPCBroker1->Connected()) {
    ShowDisconnected(QStringLiteral(" Not Connected."));
    return;
  }
  if (ChildWindowsOpen()) {
    if (ui::MessageDlg(ui::MsgKind::Confirmation,
                       QStringLiteral("This will close down all ZEPA windows.\r"
                                      "Do you want to continue?"),
                       ui::Button::Yes | ui::Button::No) != ui::Button::Yes) {
      // The click has already released the button, so keeping the session means pressing it again.
      cmdLogon->setChecked(true);
      return;
    }
    mdiArea->closeAllSubWindows();
    // A window that kept itself open (unsaved changes) keeps the session.
    if (ChildWindowsOpen()) {
      cmdLogon->setChecked(true);
      return;
    }
  }
  // Reached only when no child window is left, so windows can still use the connection while they
  // close.
  RPCBroker1->setConnected(false);
  QApplication::beep();
  ShowDisconnected(QStringLiteral(" Not Connected."));
}

void TfrmMain::ShowDisconnected(const QString& panelText) {
  pnlConnectStatus->setText(panelText);
  // The keys belong to the user who was signed on; the next Logon asks the server for them again.
  hasSetupKey_ = false;
  hasDeleteKey_ = false;
  ShowAllTeams->setChecked(false);
  UpdateMenus();
  ReleaseLogon();
}

namespace {

// What the window would lose: its own account of it, else any data-dictionary changes queued.
QString UnsavedChangesOf(QWidget* window) {
  // A subwindow may have no widget inside; it then counts as having nothing to lose.
  if (!window) return {};
  QString unsaved;
  // The method is looked up by name, so a window class need not declare it. If the window answers,
  // that answer stands even when empty, and the filers below are not asked.
  if (window->metaObject()->indexOfMethod("UnsavedChanges()") >= 0 &&
      QMetaObject::invokeMethod(window, "UnsavedChanges", Qt::DirectConnection,
                                Q_RETURN_ARG(QString, unsaved)))
    return unsaved;
  for (TFMFiler* filer : window->findChildren<TFMFiler*>())
    if (filer->HasChanges()) return QStringLiteral("changes");
  return {};
}

}  // namespace

void TfrmMain::CloseAfterLostConnection() {
  if (RPCBroker1->Connected()) return;  // signed on again meanwhile
  // A modal dialog may still be working with one of the windows, so the closing is tried again
  // every 250 ms until the dialog is gone.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &TfrmMain::CloseAfterLostConnection);
    return;
  }
  // Titles and unsaved changes are collected before the closing, while the windows can still be
  // asked. A line reads, for example, "  Teams (not saved: changes)".
  QStringList closed;
  for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
    QString line = QStringLiteral("  ") + sub->windowTitle();
    const QString unsaved = UnsavedChangesOf(sub->widget());
    if (!unsaved.isEmpty()) line += QStringLiteral(" (not saved: ") + unsaved + QLatin1Char(')');
    closed << line;
  }
  {
    // Lives only to the end of this block, so it covers the closing of the windows but not the
    // message afterwards.
    session::SessionLostScope lost;
    mdiArea->closeAllSubWindows();
  }
  menusManaged_ = true;
  UpdateMenus();
  QString text = QStringLiteral("The connection to the server at ") + RPCBroker1->Server() +
                 QLatin1Char(':') + QString::number(RPCBroker1->ListenerPort()) +
                 QStringLiteral(" was lost.");
  if (!closed.isEmpty())
    text += QStringLiteral("\rThese windows were closed:\r") + closed.join(QLatin1Char('\r'));
  text += QStringLiteral("\rChoose Logon to connect again.");
  ui::MessageDlg(ui::MsgKind::Warning, text, ui::Button::Ok);
}

// Server, port and user together, for example "HOST:9250:12", because the same user number on
// another server can be another person. Meaningful only after currentUser_ is loaded.
QString TfrmMain::UserKey() const {
  return RPCBroker1->Server() + QLatin1Char(':') + QString::number(RPCBroker1->ListenerPort()) +
         QLatin1Char(':') + currentUser_->UserIEN();
}

}  // namespace zepa::mainwin
