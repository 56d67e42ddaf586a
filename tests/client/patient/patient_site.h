// What the patient assignment tests share: the fixture server, a main window signed on as
// ZEPA,ADMIN with the patient assignment command installed and its status line recorded, the
// lookup driven through its widgets, and reads of what the server holds.
//
// Fixture patients used here: ADAMS,RUTH [1] (RED TEAM, primary care, RED PHYSICIAN with the
// primary-care role), EVANS,GRACE [5] and EVERS,GEORGE [6] (similar records, EVANS's means test
// required, no assignment), FOSTER,JAMES [7] (sensitive code 2, RED TEAM without a position),
// GARCIA,ELENA [8] (code 1), HUGHES,PAUL [9] (code 3), IBSEN,KARIN [10] (discharged from RED
// TEAM, waiting for BLUE TEAM).
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "client/broker/broker.h"
#include "tests/support/qt/recording_shell.h"
#include "tests/support/qt/server_fixture.h"

namespace zepa::core {
class TfrmMain;
}
namespace zepa::setup {
class TdmcTeam;
}
namespace zepa::patient {
class TPatientAsgn;
class TfrmTeamAssign;
}  // namespace zepa::patient

namespace zepa::test {

class PatientSite {
 public:
  PatientSite();
  ~PatientSite();

  ServerFixture& fixture() { return *fixture_; }
  ScriptedDialogs& dialogs() { return fixture_->dialogs(); }
  core::TfrmMain& main() { return *main_; }
  RecordingShell& shell() { return *shell_; }

  // Queues, for the next patient lookup, typing `search`, Search, and choosing the line whose
  // name starts with `name` (nothing chosen: Cancel).
  void ChoosePatient(const QString& search, const QString& name);
  // "&Patient Assignment" with the patient chosen; nullptr when no overview stays open.
  patient::TPatientAsgn* OpenOverview(const QString& search, const QString& name);
  // Queues, for the next team lookup, choosing `team`.
  void ChooseTeam(const QString& team);
  // Queues, for the next position lookup, choosing `position`.
  void ChoosePosition(const QString& position);

  // A second signed-on session.
  TRPCBroker& other();
  // A node as the other session reads it.
  QString Node(const QString& reference);
  // The mail notices the server recorded for the patient, "kind^entry" in order.
  QStringList MailNotices(const QString& dfn);
  // Entry numbers by file and name, as the other session lists them.
  QString EntryIEN(const QString& file, const QString& name);
  // The patient's team assignments as the server lists them (all dates).
  QStringList TeamAssignments(const QString& dfn);

 private:
  std::unique_ptr<ServerFixture> fixture_;
  std::unique_ptr<core::TfrmMain> main_;
  std::unique_ptr<RecordingShell> shell_;
  std::unique_ptr<TRPCBroker> other_;
  setup::TdmcTeam* team_ = nullptr;
};

template <class T>
T* Child(const QObject& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  if (!child) qFatal("no %s", name);
  return child;
}

}  // namespace zepa::test
