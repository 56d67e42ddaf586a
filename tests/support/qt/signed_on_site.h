// A main window signed on to a fresh fixture server as ZEPA,ADMIN, for the window tests: the
// window commands a test needs are installed first, the status line is recorded, and a second
// signed-on session reads what the server holds.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/broker/broker.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

namespace zepa::mainwin {
class TfrmMain;
}

namespace zepa::test {

class SignedOnSite {
 public:
  // The server is started with `serverArgs`; `route`, when given, turns its port into the one
  // the main window connects to (a relay's).
  explicit SignedOnSite(const std::function<void(mainwin::TfrmMain&)>& installCommands,
                        std::vector<std::string> serverArgs = {},
                        const std::function<unsigned short(unsigned short)>& route = {});
  ~SignedOnSite();

  ServerFixture& fixture() { return *fixture_; }
  ScriptedDialogs& dialogs() { return fixture_->dialogs(); }
  mainwin::TfrmMain& main() { return *main_; }
  RecordingShell& shell() { return *shell_; }

  // A second signed-on session.
  TRPCBroker& other();
  // A node as the other session reads it.
  QString Node(const QString& reference);
  // The EntryLines of the file's entries that pass the screen, as the other session lists them.
  QStringList Listed(const QString& file, const QStringList& fields = {".01"},
                     const QString& screen = {});
  // The entry number of the entry of `file` called `name`, "" when there is none.
  QString EntryIEN(const QString& file, const QString& name);
  // The other session files one value through the data-dictionary filer ("@" for .01 deletes
  // the entry); true when it was filed.
  bool OtherFiles(const QString& file, const QString& iens, const QString& field,
                  const QString& value);

 private:
  std::unique_ptr<ServerFixture> fixture_;
  std::unique_ptr<mainwin::TfrmMain> main_;
  std::unique_ptr<RecordingShell> shell_;
  std::unique_ptr<TRPCBroker> other_;
};

// Moves the focus to `widget` within the active window.
void FocusOn(QWidget* widget);

// The child of the window with that object name; the test fails hard without one.
template <class T>
T* Child(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no %s", name);
  return child;
}

}  // namespace zepa::test
