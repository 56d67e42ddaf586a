/*
 * Brings up a server, a main window logged on to it and a recorder for the window's status texts,
 * all in the constructor, which aborts the test program when the window or the logon fails. Tests
 * act through the window and check the outcome through a second broker session. That session opens
 * on first use and serves the reads and the filing here.
 */
#include "tests/support/qt/signed_on_site.h"

#include <QMdiArea>
#include <QtTest>

#include "client/datadict/entry_line.h"
#include "client/datadict/filer.h"
#include "client/datadict/gui/install_datadict_ui.h"
#include "client/datadict/lister.h"
#include "client/mainwin/helpers/server_helpers.h"
#include "client/mainwin/main/main_window.h"
#include "client/reports/error_report.h"
#include "tests/support/qt/main_part.h"

namespace zepa::test {

SignedOnSite::SignedOnSite(const std::function<void(mainwin::TfrmMain&)>& installCommands,
                           std::vector<std::string> serverArgs,
                           const std::function<unsigned short(unsigned short)>& route)
    : fixture_(std::make_unique<ServerFixture>(std::move(serverArgs))) {
  InstallDataDictWidgets();
  InstallErrorReport();
  main_ = std::make_unique<mainwin::TfrmMain>();
  const unsigned short port = fixture_->server().port();
  // Only the window takes the routed port: with the server on 5001 and a route returning 6001 it
  // gets "P=6001".
  main_->CommandLine = {"S=127.0.0.1", "P=" + QString::number(route ? route(port) : port)};
  installCommands(*main_);
  main_->show();
  main_->activateWindow();
  if (!QTest::qWaitForWindowActive(main_.get())) qFatal("the main window is not active");
  main_->Broker().setPresetCodes(fixture_->access("ZEPA,ADMIN") + ";" +
                                 fixture_->verify("ZEPA,ADMIN"));
  test::MainPart<QAction>(*main_, "Logon1")->trigger();
  if (!main_->Broker().Connected()) qFatal("no logon");
  // Installed after the logon, so messages of the logon itself are not recorded.
  shell_ = std::make_unique<RecordingShell>(main_->Broker());
}

// Subwindows close while the shell and the broker still exist. The shell refers to the main
// window's broker, so it goes before the window. fixture_, declared first, is destroyed last,
// after both sessions.
SignedOnSite::~SignedOnSite() {
  test::MainPart<QMdiArea>(*main_, "mdiArea")->closeAllSubWindows();
  shell_.reset();
  main_.reset();
  other_.reset();
}

TRPCBroker& SignedOnSite::other() {
  if (!other_) {
    other_ = fixture_->newBroker();
    fixture_->signOn(*other_);
  }
  return *other_;
}

QString SignedOnSite::Node(const QString& reference) {
  return mainwin::GlobalNode(other(), reference);
}

QStringList SignedOnSite::Listed(const QString& file, const QStringList& fields,
                                 const QString& screen) {
  TFMLister lister;
  lister.setRPCBroker(&other());
  lister.FileNumber = file;
  lister.ListerOptions = loPackedResults;
  lister.FieldNumbers = fields;
  lister.Screen = screen;
  lister.FetchList(nullptr);
  QStringList lines;
  for (int i = 0; i < lister.RecordList.Count(); ++i) lines << EntryLine(&lister, i);
  return lines;
}

QString SignedOnSite::EntryIEN(const QString& file, const QString& name) {
  // A line "12^WARD A" gives "12" for the name "WARD A"; among duplicate names the first listed
  // wins.
  for (const QString& line : Listed(file))
    if (line.section('^', 1, 1) == name) return line.section('^', 0, 0);
  return {};
}

bool SignedOnSite::OtherFiles(const QString& file, const QString& iens, const QString& field,
                              const QString& value) {
  TFMFiler filer;
  filer.setRPCBroker(&other());
  filer.AddFDA(file, iens, field, value);
  return filer.Update();
}

void FocusOn(QWidget* widget) {
  QWidget* window = widget->window();
  if (!window->isActiveWindow()) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) qFatal("the window is not active");
  }
  widget->setFocus(Qt::OtherFocusReason);
  // The macro returns from the function on failure, so this helper has to be void.
  QTRY_VERIFY(widget->hasFocus());
}

}  // namespace zepa::test
