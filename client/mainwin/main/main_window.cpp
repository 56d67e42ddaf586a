#include "client/mainwin/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

#include "client/broker/broker.h"
#include "client/mainwin/main/broker_explanation.h"
#include "client/mainwin/main/exception_handler.h"
#include "client/mainwin/main/memory_check.h"
#include "client/mainwin/main/pickers.h"
#include "client/session/sc_user.h"
#include "client/ui/child_window.h"
#include "client/ui/dialogs.h"
#include "client/ui/help.h"
#include "client/ui/window_keys.h"

namespace zepa::mainwin {
namespace {

const QStringList kStatusLines = {QString(), QStringLiteral("extensive list...  please wait..."),
                                  QStringLiteral("assignments filed")};

// The broker's design-time settings.
void SetUpBroker(TRPCBroker& broker) {
  broker.setObjectName(QStringLiteral("RPCBroker1"));
  broker.setClearParameters(true);
  broker.setClearResults(true);
  broker.setListenerPort(9250);
  broker.setRpcVersion(QStringLiteral("209"));
  broker.setServer(QStringLiteral("DOZUREDODAZ"));
  broker.setKernelLogIn(true);
  broker.LogIn().Mode = lmAVCodes;
  broker.LogIn().PromptDivision = false;
  broker.setShowErrorMsgs(semRaise);
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Teamwell"));
  if (!EnoughMemory())
    throw EInsufficientMemory(
        QStringLiteral("Insufficient memory to start the ZEPA application\r"
                       "Please close any other open Window Applications and try again."));
  setFont(TPreferences().font());
  SizeToScreen();

  RPCBroker1 = new TRPCBroker(this);
  SetUpBroker(*RPCBroker1);
  currentUser_ = new TScUser;
  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  setCentralWidget(mdiArea);

  tmrStatusMsg = new QTimer(this);
  tmrStatusMsg->setObjectName(QStringLiteral("tmrStatusMsg"));
  tmrStatusMsg->setInterval(7000);
  connect(tmrStatusMsg, &QTimer::timeout, this, &TfrmMain::tmrStatusMsgTimer);

  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  pickers_ = new TMainPickers(
      *RPCBroker1, [this] { return ActiveOnly1->isChecked(); }, this);

  // The clock and the keyboard panels follow the keys the application sees.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, &TfrmMain::RefreshIdlePanels);
  idle->start(1000);
  qApp->installEventFilter(this);
  ui::InstallWindowKeys();
  // A child window that disabled another stays in front of it: activating the disabled one
  // brings the newest enabled window opened after it instead.
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TfrmMain::KeepHolderInFront);
  // Shift+F10 opens the context menu of the focused control.
  auto* contextKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
  connect(contextKey, &QShortcut::activated, this, [] {
    if (QWidget* focus = QApplication::focusWidget()) {
      QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                  focus->mapToGlobal(QPoint(0, 0)));
      QApplication::sendEvent(focus, &menuEvent);
    }
  });
  // The broker knows first that the server is gone: say so at once.
  connect(RPCBroker1, &TRPCBroker::connectionLost, this, [this] {
    ShowDisconnected(QStringLiteral(" No Connection"));
    // The call that found the loss unwinds first.
    QTimer::singleShot(0, this, &TfrmMain::CloseAfterLostConnection);
  });
  previousShell_ = session::InstallShell(this);
  AppExceptionHandler().childWindowsOpen = [this] { return ChildWindowsOpen(); };
  AppExceptionHandler().explainBrokerError = [this](const EBrokerError& e) {
    return PlainExplanation(e, RPCBroker1->Server(), RPCBroker1->ListenerPort(),
                            RPCBroker1->LogIn().ErrorText);
  };
}

TfrmMain::~TfrmMain() {
  // The child windows go after this window's own parts: none may call back into it then.
  for (const auto& [control, window] : held_) disconnect(window, nullptr, this, nullptr);
  // Hiding the MDI area while the base class tears it down activates no window here any more.
  disconnect(mdiArea, nullptr, this, nullptr);
  qApp->removeEventFilter(this);
  if (session::CurrentShell() == this) session::InstallShell(previousShell_);
  AppExceptionHandler().childWindowsOpen = nullptr;
  AppExceptionHandler().explainBrokerError = nullptr;
  delete currentUser_;
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  ReadPreferences();
  pnlConnectStatus->setText(QStringLiteral(" No Connection"));
  UpdateMenus();
  ReleaseLogon();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  if (ChildWindowsOpen()) {
    if (ui::MessageDlg(ui::MsgKind::Confirmation, QStringLiteral("Close all forms?"),
                       ui::Button::Yes | ui::Button::Abort) != ui::Button::Yes) {
      event->ignore();
      return;
    }
    mdiArea->closeAllSubWindows();
    // A window that kept itself open (unsaved changes) keeps the application running.
    if (ChildWindowsOpen()) {
      event->ignore();
      return;
    }
  }
  RPCBroker1->setConnected(false);
  event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F1) {
      // F1 on a highlighted menu item opens the item's topic.
      if (auto* menu = qobject_cast<QMenu*>(watched); menu && menu->activeAction()) {
        const int context = menu->activeAction()->property("helpContext").toInt();
        if (context > 0) {
          ShowHelpContext(context);
          return true;
        }
      }
    } else if (!static_cast<QKeyEvent*>(event)->isAutoRepeat() &&
               watched == QApplication::focusWidget()) {
      if (key == Qt::Key_NumLock) numLock_ = !numLock_;
      if (key == Qt::Key_Insert) insertOn_ = !insertOn_;
      RefreshIdlePanels();
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::RefreshIdlePanels() {
  pnlTime->setText(QLocale::c().toString(QTime::currentTime(), QStringLiteral("h:mm ap")));
  pnlNum->setText(numLock_ ? QStringLiteral("NUM") : QString());
  pnlOvr->setText(insertOn_ ? QStringLiteral("OVR") : QStringLiteral("INS"));
}

void TfrmMain::SetStatusColors(bool highlight) {
  QPalette palette = pnlStatus->palette();
  const QPalette system = QApplication::palette();
  palette.setColor(QPalette::Window, highlight ? system.color(QPalette::Active, QPalette::Highlight)
                                               : system.color(QPalette::Button));
  palette.setColor(QPalette::WindowText, highlight ? QColor(Qt::white) : QColor(Qt::black));
  pnlStatus->setPalette(palette);
}

void TfrmMain::StatusMessage(const QString& text, bool beep) {
  pnlStatus->setText(text);
  if (beep) QApplication::beep();
  tmrStatusMsg->start();
}

void TfrmMain::StatusMemoMessage(int index, bool beep, bool highlight) {
  // A fixed line stays: the timer of an earlier message must not wipe it.
  tmrStatusMsg->stop();
  pnlStatus->setText(kStatusLines.value(index));
  SetStatusColors(highlight);
  if (beep) QApplication::beep();
}

void TfrmMain::tmrStatusMsgTimer() {
  pnlStatus->clear();
  SetStatusColors(false);
  tmrStatusMsg->stop();
}

QMdiSubWindow* TfrmMain::AddChildWindow(QWidget* window) {
  QMdiSubWindow* sub = mdiArea->addSubWindow(window);
  window->setFont(font());
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) tabs->setFont(font());
  ui::PrepareChildWindow(*window);
  sub->setWindowIcon(ui::ProgramIcon());
  sub->show();
  mdiArea->setActiveSubWindow(sub);
  // After the picker that chose what the window shows; a window that sets its own focus while
  // it starts keeps it.
  ui::RegainFocus(*window);
  return sub;
}

void TfrmMain::KeepHolderInFront(QMdiSubWindow* activated) {
  if (!activated || !activated->widget() || activated->widget()->isEnabled()) return;
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
  for (qsizetype i = windows.size() - 1; i > windows.indexOf(activated); --i) {
    if (windows[i]->widget() && windows[i]->widget()->isEnabled()) {
      mdiArea->setActiveSubWindow(windows[i]);
      return;
    }
  }
}

bool TfrmMain::ChildWindowsOpen() const {
  return !mdiArea->subWindowList().isEmpty();
}

void TfrmMain::ActivateChildWindow(QMdiSubWindow* frame) {
  mdiArea->setActiveSubWindow(frame);
}

void TfrmMain::BringToFront(QWidget& window) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
    mdiArea->setActiveSubWindow(frame);
}

QSize TfrmMain::ChildAreaSize() const {
  return mdiArea->viewport()->size();
}

const QWidget& TfrmMain::ChildArea() const {
  return *mdiArea;
}

void TfrmMain::ShowHelpContext(int context) {
  ui::SetHelpFile(QStringLiteral("ZEPA.hlp"));
  ui::ShowHelp(context);
}

}  // namespace zepa::mainwin
